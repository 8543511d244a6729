#pragma once

#include <cstdint>
#include <vector>

namespace velmora::accuracy
{

// The General MIDI voices the songs are sung with, as FluidSynth renders them.
struct Voice
{
    int program; // General MIDI program, from 0
    const char* name;
};
inline constexpr Voice kVoices[] = { { 52, "Choir Aahs" }, { 53, "Voice Oohs" }, { 54, "Synth Voice" } };
inline constexpr int kVoiceCount = 3;

struct SungNote
{
    double onSeconds, offSeconds;
    int key;      // MIDI note
    int velocity; // 1 to 127
    int phrase;
};

struct Breath
{
    double startSeconds, seconds;
};

// One song of the study: the original vocal's melody, and how the singer sings it. Every
// number is drawn from the seed.
struct SongPlan
{
    std::uint64_t seed = 0;
    double seconds = 0.0;
    int phraseCount = 0;
    int originalVoice = 0, singerVoice = 1; // into kVoices, never the same

    std::vector<SungNote> original;
    // As sung, before the host's latency: late or early note by note, some a semitone off, the
    // skipped phrases left out.
    std::vector<SungNote> singer;
    std::vector<Breath> breaths;          // before each phrase the singer sings
    std::vector<bool> phraseSkipped;      // by the singer
    std::vector<double> phraseDynamicsDb; // the singer's phrase against the original's

    double levelOffsetDb = 0.0; // the singer against the original vocal, before dynamics
    double latencyMs = 0.0;     // of the host's vocal chain
    double jitterMs = 0.0;      // the largest timing error of a note
    double missedShare = 0.0;   // of notes sung a semitone off
    bool reverb = false;
    double noiseDbfs = -70.0;   // of the room and the microphone

    int skippedPhrases() const;
};

SongPlan planSong(std::uint64_t seed, double seconds);

} // namespace velmora::accuracy
