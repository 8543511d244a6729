/*
 * Reads JUCE's high-resolution counter behind the Clock interface.
 */
#include "plugin/Clock.h"

#include <juce_core/juce_core.h>

namespace velmora::plugin
{

double SystemClock::nowMs() const noexcept
{
    return juce::Time::getMillisecondCounterHiRes();
}

const Clock& SystemClock::instance() noexcept
{
    // Built on first use and kept until exit, so held references stay valid.
    static const SystemClock clock;
    return clock;
}

} // namespace velmora::plugin
