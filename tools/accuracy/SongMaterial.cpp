/*
 * Turns a song plan into audio: first the two clean stems, then the bus as the plug-in would hear
 * it. renderStems levels both voices over their own notes and applies the singer's phrase
 * dynamics; liveVocalBus takes those stems with the same plan and adds breaths, latency, optional
 * reverb and noise, in that order. The stems stay untouched by the second step, so they can still
 * serve as the clean signals. Random parts derive from the plan's seed, so their noise repeats
 * from run to run.
 */
#include "SongMaterial.h"

#include "SeededRandom.h"
#include "TrueGain.h"
#include "demo/BusReverb.h"

#include <cmath>

namespace velmora::accuracy
{
namespace
{
constexpr double kBreathBelowVoiceDb = -20.0;
constexpr double kReverbWetDb = -17.0; // RMS against the dry voice: a voice's usual send

double gainOf(double db) { return std::pow(10.0, db / 20.0); }

void scale(std::vector<float>& samples, std::size_t from, std::size_t to, double gain)
{
    for (auto i = from; i < std::min(to, samples.size()); ++i)
        samples[i] = static_cast<float>(samples[i] * gain);
}

std::size_t sampleAt(double seconds) { return static_cast<std::size_t>(std::max(0.0, seconds) * VoiceRenderer::kSampleRate); }

// Each phrase of the singer at its own dynamics; a phrase reaches to the next one's first note.
void applyPhraseDynamics(const SongPlan& plan, std::vector<float>& singer)
{
    for (std::size_t n = 0; n < plan.singer.size(); ++n)
    {
        const auto& note = plan.singer[n];
        // Skipped phrases leave gaps in the numbering, so a phrase is found by a change of number,
        // not by counting up.
        const bool phraseStarts = n == 0 || plan.singer[n - 1].phrase != note.phrase;
        if (! phraseStarts)
            continue;
        auto end = n + 1;
        while (end < plan.singer.size() && plan.singer[end].phrase == note.phrase)
            ++end;
        // Ending at the next phrase's first onset lets the release of the last note keep its own
        // phrase's gain. The first phrase also covers the lead-in, and the last runs to the end of
        // the buffer.
        const auto to = end < plan.singer.size() ? sampleAt(plan.singer[end].onSeconds) : singer.size();
        scale(singer, n == 0 ? 0 : sampleAt(note.onSeconds), to, gainOf(plan.phraseDynamicsDb[static_cast<std::size_t>(note.phrase)]));
    }
}

// Breath noise: white noise through two one-pole filters (a band around 1 to 3 kHz), swelling
// and fading.
void addBreaths(const SongPlan& plan, std::vector<float>& bus, double voiceLevelDb)
{
    // A separate stream from the plan's and the room noise's, so that extra draws here would not
    // shift those.
    SeededRandom random(plan.seed ^ 0xB4EA7Bull);
    const double level = gainOf(voiceLevelDb + kBreathBelowVoiceDb) * 2.5;
    for (const auto& breath : plan.breaths)
    {
        // The filters start from rest for each breath, so none depends on the one before.
        double low = 0.0, lower = 0.0;
        const auto from = sampleAt(breath.startSeconds), length = sampleAt(breath.seconds);
        for (std::size_t i = 0; i < length && from + i < bus.size(); ++i)
        {
            const double white = random.between(-1.0, 1.0);
            low += 0.45 * (white - low);
            // The faster low-pass minus the slower one leaves the band between their cutoffs.
            lower += 0.1 * (white - lower);
            // Half a sine: 0 at the start, 1 in the middle and near 0 at the end, so a breath does
            // not click.
            const double envelope = std::sin(3.141592653589793 * static_cast<double>(i) / static_cast<double>(length));
            bus[from + i] += static_cast<float>((low - lower) * envelope * level);
        }
    }
}

std::vector<float> delayed(const std::vector<float>& samples, double ms)
{
    const auto delay = sampleAt(ms / 1000.0);
    std::vector<float> out(samples.size(), 0.0f);
    // The length stays the same, so the tail is cut off. A delay of 400 ms moves the samples by
    // 19200; one longer than the buffer is capped to its size, which leaves silence and keeps the
    // iterators in range.
    std::copy(samples.begin(), samples.end() - static_cast<std::ptrdiff_t>(std::min(delay, samples.size())), out.begin() + static_cast<std::ptrdiff_t>(std::min(delay, samples.size())));
    return out;
}

// Pink room noise (Paul Kellet's economy filter) at `dbfs` RMS.
void addRoomNoise(const SongPlan& plan, std::vector<float>& bus)
{
    SeededRandom random(plan.seed ^ 0x4E015Eull);
    std::vector<double> pink(bus.size());
    double b0 = 0.0, b1 = 0.0, b2 = 0.0, sum = 0.0;
    for (auto& p : pink)
    {
        const double white = random.between(-1.0, 1.0);
        b0 = 0.99765 * b0 + white * 0.0990460;
        b1 = 0.96300 * b1 + white * 0.2965164;
        b2 = 0.57000 * b2 + white * 1.0526913;
        p = b0 + b1 + b2 + white * 0.1848;
        sum += p * p;
    }
    // Scales by the RMS measured over this very buffer, so the noise meets its level whatever the
    // filter's own gain. The bus must not be empty.
    const double gain = gainOf(plan.noiseDbfs) / std::sqrt(sum / static_cast<double>(pink.size()));
    for (std::size_t i = 0; i < bus.size(); ++i)
        bus[i] += static_cast<float>(pink[i] * gain);
}
} // namespace

SongStems renderStems(const SongPlan& plan, VoiceRenderer& renderer)
{
    SongStems stems { renderer.render(plan.original, kVoices[plan.originalVoice], plan.seconds),
                      renderer.render(plan.singer, kVoices[plan.singerVoice], plan.seconds) };
    // Both voices at the same level over their own notes, then the singer's offset and dynamics.
    auto& original = stems.original.channels.front();
    auto& singer = stems.singer.channels.front();
    scale(original, 0, original.size(), gainOf(kOriginalLevelDb - notesLevelDb(original, plan.original)));
    // With an offset of +5 dB and notes measured at -27 dB, the gain is -30 + 5 + 27 = +2 dB. The
    // dynamics come afterwards, since levelling after them would shift every phrase by their
    // average.
    scale(singer, 0, singer.size(), gainOf(kOriginalLevelDb + plan.levelOffsetDb - notesLevelDb(singer, plan.singer)));
    applyPhraseDynamics(plan, singer);
    return stems;
}

player::AudioClip liveVocalBus(const SongPlan& plan, const SongStems& stems)
{
    auto voice = stems.singer.channels.front();
    // Breaths go in before the delay and the reverb, so they arrive as late as the voice and share
    // its room.
    addBreaths(plan, voice, kOriginalLevelDb + plan.levelOffsetDb);
    player::AudioClip bus { stems.singer.sampleRate, { delayed(voice, plan.latencyMs) } };
    if (plan.reverb)
        bus = demo::withReverb(bus, kReverbWetDb, 1);
    // Added last, so the noise is neither delayed nor reverberated.
    addRoomNoise(plan, bus.channels.front());
    return bus;
}

} // namespace velmora::accuracy
