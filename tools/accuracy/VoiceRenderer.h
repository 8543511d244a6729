#pragma once

#include "SongPlan.h"
#include "player/WavFile.h"

#include <memory>

namespace velmora::accuracy
{

// Sings notes with a General MIDI voice through FluidSynth, dry (its reverb and chorus off),
// mono. Each renderer loads the soundfont once; one thread uses it at a time.
class VoiceRenderer
{
public:
    static constexpr double kSampleRate = 48000.0;

    // Throws std::runtime_error when FluidSynth cannot load `soundfont`.
    explicit VoiceRenderer(const juce::File& soundfont);
    ~VoiceRenderer();

    player::AudioClip render(const std::vector<SungNote>& notes, const Voice& voice, double seconds);

private:
    struct Synth;
    std::unique_ptr<Synth> synth;
};

// Debian's General MIDI soundfont with sampled voices (fluid-soundfont-gm).
juce::File generalMidiSoundfont();

} // namespace velmora::accuracy
