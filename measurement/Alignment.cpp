/*
 * Finds the time offset at which live and reference levels match best. searchAlignment has each
 * offset evaluated: frames are paired by time, then the level differences of voiced pairs
 * collected. pickAlignment weighs the candidates by pair count and spread. Both frame lists must
 * be in time order, because the pairing walk does not turn back.
 */
#include "measurement/Alignment.h"

#include "measurement/Percentile.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace velmora::measurement
{
namespace
{
constexpr double kMaxPairDistanceMs = 70.0;
constexpr double kSteadyGapMs = 160.0;
constexpr double kSteadyRangeDb = 8.0;
constexpr std::size_t kMinSteadyDiffs = 25;
constexpr std::size_t kEnoughPairs = 50;
constexpr double kSpreadImprovementDb = 1.5;
// Zero must stay first, as pickAlignment measures the others against the front candidate, and
// earlier entries win ties.
constexpr int kSearchOrderMs[] = { 0, 100, -100, 200, -200, 300, -300, 400 };

bool hasEnoughPairs(const AlignmentCandidate& c) { return c.pairCount >= kEnoughPairs; }

bool beats(const AlignmentCandidate& c, const AlignmentCandidate& best, const AlignmentCandidate& base)
{
    if (! hasEnoughPairs(c))
        return ! hasEnoughPairs(best) && c.pairCount > best.pairCount;
    if (! hasEnoughPairs(best))
        return true;
    // The 80 % test in whole numbers: with 100 pairs at the base, 80 give 800 >= 800 and pass.
    // Measuring against the base, not the current best, keeps pair losses from adding up over
    // several wins. A spread going from 6.0 to 4.5 is not enough, since the gain must exceed 1.5.
    return c.pairCount * 10 >= base.pairCount * 8 && best.pairSpreadDb > c.pairSpreadDb + kSpreadImprovementDb;
}
} // namespace

double spreadOf(const std::vector<double>& values)
{
    return percentile(values, 0.9) - percentile(values, 0.1);
}

bool isSteadyFrame(const std::vector<plugin::LevelFrame>& frames, std::size_t k)
{
    // Testing k < 2 first keeps the unsigned k - 2 below from wrapping round.
    if (k < 2 || k + 2 >= frames.size())
        return false;

    double lowest = frames[k - 2].rmsDb, highest = lowest;
    for (std::size_t i = k - 2; i <= k + 2; ++i)
    {
        if (! frames[i].voiced)
            return false;
        // The first frame of the window is skipped, since the gap before it lies outside.
        if (i > k - 2 && frames[i].timeMs - frames[i - 1].timeMs >= kSteadyGapMs)
            return false;
        lowest = std::min(lowest, frames[i].rmsDb);
        highest = std::max(highest, frames[i].rmsDb);
    }
    return highest - lowest <= kSteadyRangeDb;
}

std::vector<FramePair> pairFrames(const std::vector<plugin::LevelFrame>& live, const std::vector<plugin::ReferenceFrame>& reference, int offsetMs)
{
    std::vector<FramePair> pairs;
    pairs.reserve(std::min(live.size(), reference.size()));
    std::size_t j = 0;
    for (std::size_t i = 0; i < live.size() && j < reference.size(); ++i)
    {
        // With an offset of 100, a live frame at 1100 ms looks for a reference near 1000 ms.
        const double t = live[i].timeMs - offsetMs;
        // Equal distances move on to the later frame: for 1000, 1010 is chosen over 990.
        while (j + 1 < reference.size() && std::abs(reference[j].timeMs - t) >= std::abs(reference[j + 1].timeMs - t))
            ++j;
        // Without a match j stays put, leaving that reference frame to the next live frame.
        if (std::abs(reference[j].timeMs - t) <= kMaxPairDistanceMs)
            pairs.push_back({ i, j++ }); // a reference frame pairs at most once
    }
    return pairs;
}

AlignmentCandidate evaluateOffset(const std::vector<plugin::LevelFrame>& live, const std::vector<plugin::ReferenceFrame>& reference, int offsetMs)
{
    AlignmentCandidate candidate;
    candidate.offsetMs = offsetMs;
    std::vector<double> steadyDiffs;

    for (const auto [i, m] : pairFrames(live, reference, offsetMs))
    {
        // Voicing is tested after pairing, so an unvoiced live frame still uses up its reference
        // frame.
        if (! (live[i].voiced && reference[m].voiced))
            continue;
        const double d = live[i].rmsDb - reference[m].rmsDb;
        candidate.diffs.push_back(d);
        if (isSteadyFrame(live, i) && isSteadyFrame(reference, m))
            steadyDiffs.push_back(d);
    }

    // Count and spread are taken before diffs may be replaced, so that candidates are compared on
    // all their voiced pairs.
    candidate.pairCount = candidate.diffs.size();
    candidate.pairSpreadDb = spreadOf(candidate.diffs);
    // The steady subset needs a quarter of the pairs and at least 25: 50 of 200, but 25 of 40.
    if (steadyDiffs.size() >= std::max(kMinSteadyDiffs, candidate.pairCount / 4))
        candidate.diffs = std::move(steadyDiffs);
    return candidate;
}

AlignmentCandidate pickAlignment(std::vector<AlignmentCandidate> inSearchOrder)
{
    // The list must not be empty. This reference points into it, so the winner is moved out after
    // the last comparison.
    const auto& base = inSearchOrder.front();
    std::size_t best = 0;
    for (std::size_t i = 1; i < inSearchOrder.size(); ++i)
        if (beats(inSearchOrder[i], inSearchOrder[best], base))
            best = i;
    return std::move(inSearchOrder[best]);
}

AlignmentCandidate searchAlignment(const std::vector<plugin::LevelFrame>& live, const std::vector<plugin::ReferenceFrame>& reference)
{
    std::vector<AlignmentCandidate> candidates;
    candidates.reserve(std::size(kSearchOrderMs));
    for (const int offsetMs : kSearchOrderMs)
        candidates.push_back(evaluateOffset(live, reference, offsetMs));
    return pickAlignment(std::move(candidates));
}

} // namespace velmora::measurement
