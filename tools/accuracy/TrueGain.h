#pragma once

#include "SongPlan.h"

#include <vector>

namespace velmora::accuracy
{

// The RMS level in dBFS of `samples` (48 kHz) over the union of the notes' spans, note on to
// note off.
double notesLevelDb(const std::vector<float>& samples, const std::vector<SungNote>& notes);

// The right effective gain in dB for a measurement of the song from `fromSeconds` to
// `toSeconds`: the one that makes the singer's voiced level equal to the original's over the
// notes both sang there, read from the clean, dry stems with the known alignment (the notes'
// own times). A note counts when the original's onset falls within the stretch.
double trueGainDb(const SongPlan& plan, const std::vector<float>& original, const std::vector<float>& singer, double fromSeconds,
                  double toSeconds);

} // namespace velmora::accuracy
