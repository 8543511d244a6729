#pragma once

#include "plugin/ChartState.h"
#include "plugin/LevelFrameQueue.h"
#include "plugin/LiveLevels.h"
#include "plugin/StatusStore.h"

namespace velmora::plugin
{

// Everything the audio thread, the link worker and the editor share. The audio thread touches
// only `live` and the producer side of `frames`; `chart` and `status` have their own locks.
struct SharedState
{
    LiveLevels live;
    LevelFrameQueue frames;
    ChartState chart;
    StatusStore status;
};

// The two host parameters as the worker reads them: the framework's atomic raw values.
struct ParameterHandles
{
    const std::atomic<float>& gateDb;
    const std::atomic<float>& pathOffsetDb;
};

} // namespace velmora::plugin
