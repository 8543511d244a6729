/*
 * Runs a loaded plug-in through its VST3 interfaces in the order the standard sets: arrangement,
 * bus activation, setup, activation, processing. start() negotiates and returns an object that is
 * already running, process() sends one block through a separate output buffer, and the destructor
 * stops the plug-in again. The component is held as a plain reference, so the JUCE instance has to
 * outlive this object.
 */
#include "DirectVst3Processing.h"

// Takes the SDK's declarations alone; its implementation is compiled as part of the JUCE module.
#define JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY 1
#include <juce_audio_processors/format_types/juce_VST3Headers.h>

namespace velmora::host
{
namespace
{
using namespace Steinberg;

// Each count but 1 becomes stereo, so callers keep to 1 and 2.
Vst::SpeakerArrangement arrangementOf(int channels)
{
    return channels == 1 ? Vst::SpeakerArr::kMono : Vst::SpeakerArr::kStereo;
}

// The VST3 component behind a plug-in instance of JUCE's hosting.
Vst::IComponent* componentOf(juce::AudioPluginInstance& plugin)
{
    // getExtensions calls the visitor before it returns. For a plug-in of another format
    // visitVST3Client is not called, and the pointer stays null.
    struct Finder final : juce::ExtensionsVisitor
    {
        void visitVST3Client(const VST3Client& client) override { component = static_cast<Vst::IComponent*>(client.getIComponentPtr()); }
        Vst::IComponent* component = nullptr;
    } finder;
    plugin.getExtensions(finder);
    return finder.component;
}

int channelsOn(Vst::IAudioProcessor& processor, Vst::BusDirection direction)
{
    // Reads the first bus only; 0 means the plug-in gave no arrangement for it.
    Vst::SpeakerArrangement arrangement = 0;
    return processor.getBusArrangement(direction, 0, arrangement) == kResultOk ? Vst::SpeakerArr::getChannelCount(arrangement) : 0;
}
} // namespace

std::unique_ptr<DirectVst3Processing> DirectVst3Processing::start(juce::AudioPluginInstance& plugin, int askedInputs, int askedOutputs,
                                                                  int hostChannels, double sampleRate, int blockSize, juce::String& error)
{
    auto* component = componentOf(plugin);
    Vst::IAudioProcessor* processor = nullptr;
    // A successful queryInterface adds a reference to the processor, which the destructor gives
    // back.
    if (component == nullptr || component->queryInterface(Vst::IAudioProcessor::iid, reinterpret_cast<void**>(&processor)) != kResultOk)
    {
        error = "the plug-in has no VST3 audio processor";
        return nullptr;
    }
    std::unique_ptr<DirectVst3Processing> direct(new DirectVst3Processing(*component, *processor, hostChannels, blockSize));

    auto in = arrangementOf(askedInputs), out = arrangementOf(askedOutputs);
    const auto reply = processor->setBusArrangements(&in, 1, &out, 1);
    // Read back after the request, because a plug-in that refuses may keep its old arrangement or
    // choose another.
    direct->outputChannels = channelsOn(*processor, Vst::kOutput);
    direct->answerText = "asked " + juce::String(askedInputs) + "->" + juce::String(askedOutputs) + ": "
                       + (reply == kResultTrue ? "accepted" : "refused") + ", settled on "
                       + juce::String(channelsOn(*processor, Vst::kInput)) + "->" + juce::String(direct->outputChannels);

    // setupProcessing is allowed only while the component is inactive, so setActive(true) comes
    // last. The chain stops at the first call that fails.
    Vst::ProcessSetup setup { Vst::kRealtime, Vst::kSample32, blockSize, sampleRate };
    if (component->activateBus(Vst::kAudio, Vst::kInput, 0, true) != kResultOk
        || component->activateBus(Vst::kAudio, Vst::kOutput, 0, true) != kResultOk
        || processor->setupProcessing(setup) != kResultOk || component->setActive(true) != kResultOk)
    {
        error = "the plug-in does not start after " + direct->answerText;
        return nullptr;
    }
    processor->setProcessing(true);
    return direct;
}

DirectVst3Processing::DirectVst3Processing(Vst::IComponent& c, Vst::IAudioProcessor& p, int hostChannels, int blockSize)
    : component(c), processor(p), output(hostChannels, blockSize)
{
}

DirectVst3Processing::~DirectVst3Processing()
{
    // Undoes start() in reverse; the release comes last because the processor is still needed for
    // the first call.
    processor.setProcessing(false);
    component.setActive(false);
    processor.release();
}

// The buffer may have at most the channels and samples given to start(), since the output buffer
// is not resized here.
void DirectVst3Processing::process(juce::AudioBuffer<float>& buffer)
{
    // The output buses start with the input, as a host's buffers processed in place do: a
    // channel the plug-in leaves alone keeps it.
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        output.copyFrom(channel, 0, buffer, channel, 0, buffer.getNumSamples());

    Vst::AudioBusBuffers in, out;
    in.numChannels = out.numChannels = buffer.getNumChannels();
    in.channelBuffers32 = const_cast<float**>(buffer.getArrayOfWritePointers()); // VST3 takes float**
    out.channelBuffers32 = const_cast<float**>(output.getArrayOfWritePointers());

    // ProcessData starts with its other pointers null, so the plug-in gets no parameter changes,
    // events or transport context.
    Vst::ProcessData data;
    data.processMode = Vst::kRealtime;
    data.symbolicSampleSize = Vst::kSample32;
    data.numSamples = buffer.getNumSamples();
    data.numInputs = data.numOutputs = 1;
    data.inputs = &in;
    data.outputs = &out;
    processor.process(data);

    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        buffer.copyFrom(channel, 0, output, channel, 0, buffer.getNumSamples());
}

} // namespace velmora::host
