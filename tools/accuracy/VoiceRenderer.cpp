/*
 * Renders note lists to mono audio with FluidSynth, faster than real time and without an audio
 * device. The constructor configures the synth and loads the soundfont; each render resets that
 * same synth, turns the notes into sorted on and off events, and interleaves them with short
 * blocks of synthesis. Because the synth's state is shared between calls, renders must not
 * overlap.
 */
#include "VoiceRenderer.h"

#include <fluidsynth.h>

#include <stdexcept>

namespace velmora::accuracy
{
namespace
{
constexpr int kChannel = 0;
constexpr int kBlock = 64;

struct NoteEvent
{
    std::size_t sample;
    bool on;
    int key, velocity;
};

std::vector<NoteEvent> eventsOf(const std::vector<SungNote>& notes)
{
    std::vector<NoteEvent> events;
    const auto at = [](double seconds) { return static_cast<std::size_t>(seconds * VoiceRenderer::kSampleRate); };
    for (const auto& note : notes)
    {
        events.push_back({ at(note.onSeconds), true, note.key, note.velocity });
        events.push_back({ at(note.offSeconds), false, note.key, 0 });
    }
    // Offs before ons at the same sample, so that a repeated key sounds again.
    std::stable_sort(events.begin(), events.end(), [](const auto& a, const auto& b) { return a.sample != b.sample ? a.sample < b.sample : ! a.on && b.on; });
    return events;
}
} // namespace

// Owns the FluidSynth handles. The synth is deleted before the settings it was created from. It
// may still be null, because a throwing constructor also destroys this object.
struct VoiceRenderer::Synth
{
    fluid_settings_t* settings = new_fluid_settings();
    fluid_synth_t* synth = nullptr;

    ~Synth()
    {
        if (synth != nullptr)
            delete_fluid_synth(synth);
        delete_fluid_settings(settings);
    }
};

VoiceRenderer::VoiceRenderer(const juce::File& soundfont) : synth(std::make_unique<Synth>())
{
    // The settings go in before the synth is created, which takes its sample rate from them.
    fluid_settings_setnum(synth->settings, "synth.sample-rate", kSampleRate);
    fluid_settings_setint(synth->settings, "synth.reverb.active", 0);
    fluid_settings_setint(synth->settings, "synth.chorus.active", 0);
    synth->synth = new_fluid_synth(synth->settings);
    if (synth->synth == nullptr || fluid_synth_sfload(synth->synth, soundfont.getFullPathName().toRawUTF8(), 1) == FLUID_FAILED)
        throw std::runtime_error("FluidSynth cannot load the soundfont " + soundfont.getFullPathName().toStdString());
}

// Defined here because unique_ptr needs the complete Synth to delete it.
VoiceRenderer::~VoiceRenderer() = default;

player::AudioClip VoiceRenderer::render(const std::vector<SungNote>& notes, const Voice& voice, double seconds)
{
    auto* s = synth->synth;
    // Silences notes left over from the previous render. The reset also clears the channel's
    // program, so the voice is chosen after it.
    fluid_synth_system_reset(s);
    fluid_synth_program_change(s, kChannel, voice.program);

    player::AudioClip clip;
    clip.sampleRate = kSampleRate;
    auto& out = clip.channels.emplace_back(static_cast<std::size_t>(seconds * kSampleRate), 0.0f);
    std::vector<float> right(kBlock);
    const auto events = eventsOf(notes);
    auto next = events.begin();
    for (std::size_t block = 0; block < out.size(); block += kBlock)
    {
        // Sends the events that fall within the coming block before rendering it, so a note may
        // sound up to 63 samples (1.3 ms) early: one at sample 100 is sent at sample 64.
        for (; next != events.end() && next->sample < block + kBlock; ++next)
            next->on ? fluid_synth_noteon(s, kChannel, next->key, next->velocity) : fluid_synth_noteoff(s, kChannel, next->key);
        // The last block may be shorter: 100 samples render as 64 and 36.
        const int length = static_cast<int>(std::min<std::size_t>(kBlock, out.size() - block));
        // The voices sit in the middle: the left channel is the mono signal.
        fluid_synth_write_float(s, length, out.data() + block, 0, 1, right.data(), 0, 1);
    }
    return clip;
}

juce::File generalMidiSoundfont()
{
    return juce::File("/usr/share/sounds/sf2/FluidR3_GM.sf2");
}

} // namespace velmora::accuracy
