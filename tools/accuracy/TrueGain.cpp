/*
 * Computes the gain a measurement should find, from the clean stems and the planned note times.
 * Both stems are measured over matching notes only, each at its own singer's times, and the levels
 * are subtracted.
 */
#include "TrueGain.h"

#include <cmath>

namespace velmora::accuracy
{
namespace
{
constexpr double kSampleRate = 48000.0;
} // namespace

double notesLevelDb(const std::vector<float>& samples, const std::vector<SungNote>& notes)
{
    // A mask counts a sample once even where timing errors make notes overlap.
    std::vector<bool> inNote(samples.size(), false);
    for (const auto& note : notes)
    {
        const auto from = static_cast<std::size_t>(note.onSeconds * kSampleRate);
        const auto to = std::min(samples.size(), static_cast<std::size_t>(note.offSeconds * kSampleRate));
        for (auto i = from; i < to; ++i)
            inNote[i] = true;
    }
    double energy = 0.0;
    std::size_t count = 0;
    for (std::size_t i = 0; i < samples.size(); ++i)
        if (inNote[i])
        {
            energy += static_cast<double>(samples[i]) * samples[i];
            ++count;
        }
    // Silence or no notes gives -200 instead of the logarithm of zero. A mean square of 0.01 gives
    // -20 dB.
    return count == 0 || energy <= 0.0 ? -200.0 : 10.0 * std::log10(energy / static_cast<double>(count));
}

double trueGainDb(const SongPlan& plan, const std::vector<float>& original, const std::vector<float>& singer, double fromSeconds,
                  double toSeconds)
{
    // The singer's notes are the original's notes of the phrases not skipped, in order.
    std::vector<SungNote> originalNotes, singerNotes;
    auto sung = plan.singer.begin();
    for (const auto& note : plan.original)
    {
        if (plan.phraseSkipped[static_cast<std::size_t>(note.phrase)])
            continue;
        if (note.onSeconds >= fromSeconds && note.onSeconds < toSeconds)
        {
            originalNotes.push_back(note);
            singerNotes.push_back(*sung);
        }
        // Advances for notes outside the stretch too, or the pairs would fall out of step.
        ++sung;
    }
    // A singer at -26 dB against an original at -30 dB gives +4 dB.
    return notesLevelDb(singer, singerNotes) - notesLevelDb(original, originalNotes);
}

} // namespace velmora::accuracy
