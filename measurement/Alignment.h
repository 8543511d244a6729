#pragma once

#include "plugin/LevelFrame.h"

#include <vector>

namespace velmora::measurement
{

// The outcome of pairing live and reference levels at one time offset.
struct AlignmentCandidate
{
    std::vector<double> diffs;  // live minus reference, dB: all voiced pairs, or their steady subset
    std::size_t pairCount = 0;  // voiced pairs found (before any steady replacement)
    int offsetMs = 0;
    double pairSpreadDb = 0.0;  // 90th minus 10th percentile of all voiced pairs' differences
};

// 90th minus 10th percentile (measurement/Percentile.h).
double spreadOf(const std::vector<double>& values);

// Frame k sits in a steady voiced stretch: it and two neighbours each side voiced, gaps under
// 160 ms, levels within 8 dB.
bool isSteadyFrame(const std::vector<plugin::LevelFrame>& frames, std::size_t k);

// One live frame and the reference frame paired with it, by their indices.
struct FramePair
{
    std::size_t live, reference;
};

// Pairs each live frame, shifted back by the offset, with the nearest unused reference frame
// within 70 ms, walking both lists once. Voiced or not.
std::vector<FramePair> pairFrames(const std::vector<plugin::LevelFrame>& liveFrames,
                                  const std::vector<plugin::ReferenceFrame>& referenceFrames, int offsetMs);

// The pairs at this offset in which both frames are voiced, with their level differences.
AlignmentCandidate evaluateOffset(const std::vector<plugin::LevelFrame>& liveFrames,
                                  const std::vector<plugin::ReferenceFrame>& referenceFrames, int offsetMs);

// The best of candidates given in search order, the first being offset 0. A later candidate with
// 50 pairs or more wins when the best has fewer, or when it narrows the best's spread by more
// than 1.5 dB while keeping at least 80 % of the pairs found at offset 0. While none has 50
// pairs, the one with the most wins. Ties keep the earlier candidate.
AlignmentCandidate pickAlignment(std::vector<AlignmentCandidate> inSearchOrder);

// Evaluates 0, +100, -100, +200, -200, +300, -300 and +400 ms and picks the best.
AlignmentCandidate searchAlignment(const std::vector<plugin::LevelFrame>& liveFrames,
                                   const std::vector<plugin::ReferenceFrame>& referenceFrames);

} // namespace velmora::measurement
