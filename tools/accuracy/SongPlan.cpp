#include "SongPlan.h"

#include "SeededRandom.h"

#include <algorithm>

namespace velmora::accuracy
{
namespace
{
constexpr double kFirstPhraseSeconds = 1.0;
constexpr double kEndRoomSeconds = 1.5;
constexpr int kMajorScale[] = { 0, 2, 4, 5, 7, 9, 11 };
constexpr double kNoteBeats[] = { 0.5, 1.0, 1.0, 1.5, 2.0 };

int keyOf(int tonic, int degree)
{
    return tonic + 12 * (degree / 7) + kMajorScale[degree % 7];
}

// The original vocal: phrases of 4 to 9 notes on a major scale, stepping up or down by at most
// two degrees within an octave and a half, with rests of 1 to 3 beats.
void planMelody(SeededRandom& random, SongPlan& plan)
{
    const double beat = 60.0 / random.between(76.0, 120.0);
    const int tonic = 55 + random.index(6);
    int degree = random.index(7);
    double t = kFirstPhraseSeconds;
    for (int phrase = 0;; ++phrase)
    {
        const int notes = 4 + random.index(6);
        const int phraseVelocity = 70 + random.index(31);
        std::vector<SungNote> sung;
        for (int n = 0; n < notes; ++n)
        {
            const double length = kNoteBeats[random.index(static_cast<int>(std::size(kNoteBeats)))] * beat;
            degree = std::clamp(degree + random.index(5) - 2, 0, 10);
            const int velocity = std::clamp(phraseVelocity + random.index(21) - 10, 1, 127);
            sung.push_back({ t, t + length * 0.92, keyOf(tonic, degree), velocity, phrase });
            t += length;
        }
        if (t > plan.seconds - kEndRoomSeconds)
            return;
        plan.original.insert(plan.original.end(), sung.begin(), sung.end());
        plan.phraseCount = phrase + 1;
        t += beat * (1 + random.index(3));
    }
}

// The singer: one phrase in five skipped, each phrase louder or softer by up to 4 dB, each note
// early or late by up to the song's jitter, some a semitone off, a breath before each phrase.
void planSinger(SeededRandom& random, SongPlan& plan)
{
    for (int phrase = 0; phrase < plan.phraseCount; ++phrase)
    {
        plan.phraseSkipped.push_back(random.chance(0.2));
        plan.phraseDynamicsDb.push_back(random.between(-4.0, 4.0));
    }
    const double jitter = plan.jitterMs / 1000.0;
    int lastPhrase = -1;
    for (const auto& note : plan.original)
    {
        if (plan.phraseSkipped[static_cast<std::size_t>(note.phrase)])
            continue;
        auto sung = note;
        sung.onSeconds = std::max(0.05, note.onSeconds + random.between(-jitter, jitter));
        sung.offSeconds = std::max(sung.onSeconds + 0.08, note.offSeconds + random.between(-jitter, jitter));
        if (random.chance(plan.missedShare))
            sung.key += random.chance(0.5) ? 1 : -1;
        if (note.phrase != lastPhrase)
        {
            const double seconds = random.between(0.2, 0.35);
            plan.breaths.push_back({ std::max(0.0, sung.onSeconds - 0.05 - seconds), seconds });
            lastPhrase = note.phrase;
        }
        plan.singer.push_back(sung);
    }
}
} // namespace

int SongPlan::skippedPhrases() const
{
    return static_cast<int>(std::count(phraseSkipped.begin(), phraseSkipped.end(), true));
}

SongPlan planSong(std::uint64_t seed, double seconds)
{
    SeededRandom random(seed);
    SongPlan plan;
    plan.seed = seed;
    plan.seconds = seconds;
    plan.originalVoice = random.index(kVoiceCount);
    plan.singerVoice = (plan.originalVoice + 1 + random.index(kVoiceCount - 1)) % kVoiceCount;
    plan.levelOffsetDb = random.between(-12.0, 12.0);
    plan.latencyMs = random.between(0.0, 400.0);
    plan.jitterMs = random.between(0.0, 80.0);
    plan.missedShare = random.between(0.0, 0.15);
    plan.reverb = random.chance(0.5);
    plan.noiseDbfs = random.chance(0.5) ? -70.0 : -50.0;
    planMelody(random, plan);
    planSinger(random, plan);
    return plan;
}

} // namespace velmora::accuracy
