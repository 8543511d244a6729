/*
 * Synthesises a sung melody and then derives a live take of it. For each sample, the time alone
 * decides the note, envelope and level, and a running phase drives a sum of harmonics scaled to
 * that level. The live bus delays and scales that clip, adds reverb and lastly noise. No clock or
 * outside random source is used, so equal arguments give equal samples.
 */
#include "DemoMaterial.h"

#include "BusReverb.h"

#include <cmath>

namespace velmora::demo
{
namespace
{
constexpr double kTwoPi = 6.283185307179586;
constexpr double kPhraseSeconds = 4.0;
constexpr double kRestSeconds = 1.2;
constexpr double kNoteSeconds = 0.5;
constexpr double kGlideSeconds = 0.06;
constexpr int kHarmonics = 10;
constexpr int kMelody[] = { 57, 60, 62, 64, 67, 64, 62, 60, 62, 64, 65, 67, 69, 67, 64, 62 }; // MIDI notes

double midiToHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// Where in the phrase cycle a time falls: the note sung, or none during a rest.
struct SongPosition
{
    bool singing;
    double pitch;     // MIDI note, gliding into each new note
    double envelope;  // 0..1, soft onsets and releases
    // Already includes the caller's level, so it is an RMS in dBFS and not an offset.
    double phraseDb;  // the phrase's dynamic
};

// Example: t = 6.0 lies in phrase 1, 0.8 s in, so noteIndex is 1 and the melody index 4: note 67,
// reached from 64. At 0.3 s into the note the glide is over.
SongPosition positionAt(double t, double levelDb)
{
    const double cycle = kPhraseSeconds + kRestSeconds;
    const int phrase = static_cast<int>(t / cycle);
    const double inPhrase = t - phrase * cycle;
    if (inPhrase >= kPhraseSeconds)
        return { false, 0.0, 0.0, 0.0 };

    const int noteIndex = static_cast<int>(inPhrase / kNoteSeconds);
    const int melodyLength = static_cast<int>(std::size(kMelody));
    const double note = kMelody[(phrase * 3 + noteIndex) % melodyLength];
    // Adding melodyLength - 1 steps one note back without a negative index: the very first note
    // glides in from the last of the table.
    const double previous = kMelody[(phrase * 3 + noteIndex + melodyLength - 1) % melodyLength];
    const double inNote = inPhrase - noteIndex * kNoteSeconds;
    const double glide = std::min(1.0, inNote / kGlideSeconds);
    // The vibrato, a quarter of a semitone either way, runs on `t` and not on the note's time, so
    // it doesn't jump where notes change.
    const double pitch = previous + (note - previous) * glide + 0.25 * std::sin(kTwoPi * 5.5 * t);
    const double envelope = std::min({ 1.0, inPhrase / 0.05, (kPhraseSeconds - inPhrase) / 0.15 });
    const double phraseDb = levelDb + 5.0 * std::sin(phrase * 1.7) + 3.0 * std::sin(kTwoPi * inPhrase / kPhraseSeconds);
    return { true, pitch, envelope, phraseDb };
}

// Harmonic weights of a vowel-like voice: falling with a bump near 700 Hz.
double harmonicWeight(int k, double f0)
{
    const double f = k * f0;
    return std::pow(k, -1.1) * (1.0 + 1.5 * std::exp(-std::pow((f - 700.0) / 250.0, 2.0)));
}

// A sine of amplitude w has a mean square of w²/2, and for different harmonics these add up.
// Dividing by the root keeps loudness independent of pitch.
double weightsRms(double f0)
{
    double sum = 0.0;
    for (int k = 1; k <= kHarmonics; ++k)
        sum += 0.5 * std::pow(harmonicWeight(k, f0), 2.0);
    return std::sqrt(sum);
}

// Deterministic white noise in [-1, 1].
class Noise
{
public:
    double next()
    {
        // Unsigned overflow wraps, which is the generator's modulus of 2^64.
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        // The top 53 bits over 2^52 give 0 up to just under 2, shifted here to start at -1.
        return static_cast<double>(state >> 11) / static_cast<double>(1ull << 52) - 1.0;
    }

private:
    std::uint64_t state = 0x5eed;
};
} // namespace

player::AudioClip separatedVocal(double seconds, double sampleRate, double levelDb)
{
    player::AudioClip clip;
    clip.sampleRate = sampleRate;
    clip.channels.assign(1, std::vector<float>(static_cast<size_t>(seconds * sampleRate)));
    // Accumulated step by step because the pitch moves: a sine of frequency times `t` would jump
    // in phase during glides and vibrato.
    double phase = 0.0;
    for (size_t i = 0; i < clip.length(); ++i)
    {
        const double t = static_cast<double>(i) / sampleRate;
        const auto position = positionAt(t, levelDb);
        if (! position.singing)
            continue;
        const double f0 = midiToHz(position.pitch);
        // Wrapping by a full turn is inaudible since each harmonic uses a whole multiple of the
        // phase, and it keeps the number small over long songs.
        phase = std::fmod(phase + kTwoPi * f0 / sampleRate, kTwoPi);
        double sample = 0.0;
        for (int k = 1; k <= kHarmonics && k * f0 < sampleRate * 0.45; ++k)
            sample += harmonicWeight(k, f0) * std::sin(k * phase);
        const double gain = std::pow(10.0, position.phraseDb / 20.0) / weightsRms(f0);
        clip.channels[0][i] = static_cast<float>(sample * gain * position.envelope);
    }
    return clip;
}

player::AudioClip liveVocalBus(const player::AudioClip& original, const SingerPath& path)
{
    // 120 ms at 48000 Hz is 5760 samples. The bus keeps the original's length, so it starts with
    // that much silence and loses as much at the end; a delay beyond the length leaves the voice
    // silent.
    const auto delay = static_cast<size_t>(path.latencyMs * original.sampleRate / 1000.0);
    const double dry = std::pow(10.0, path.levelOffsetDb / 20.0);
    player::AudioClip voice { original.sampleRate, { std::vector<float>(original.length()) } };
    for (size_t i = delay; i < voice.length(); ++i)
        voice.channels[0][i] = static_cast<float>(dry * original.channels[0][i - delay]);

    auto bus = withReverb(voice, path.reverbWetDb, 2);
    // Uniform noise of peak a has an RMS of a/√3, so the factor makes noiseDbfs an RMS level.
    const double noise = std::pow(10.0, path.noiseDbfs / 20.0) * std::sqrt(3.0);
    Noise noiseSource;
    for (size_t i = 0; i < bus.length(); ++i)
        for (auto& channel : bus.channels)
            channel[i] = static_cast<float>(channel[i] + noise * noiseSource.next());
    return bus;
}

} // namespace velmora::demo
