/*
 * Measures the vocal bus on the audio thread and hands completed level frames to a link thread
 * through SharedState. processBlock publishes each frame for live reading and queues it for the
 * worker; run() lets LinkWorker take in socket traffic and then advance, once per turn; the editor
 * reads results back through the accessors. The constructor starts that thread and the destructor
 * stops it, so its whole run lies within the life of the shared state and the socket.
 */
#include "plugin/BalanceProcessor.h"

#include "editor/BalanceEditor.h"
#include "plugin/ParameterLayout.h"
#include "plugin/SavedState.h"

namespace velmora::plugin
{
namespace
{
// Type of the parameter tree, which setStateInformation compares with the tag of loaded data;
// after a rename, states saved under the old name would be ignored.
constexpr const char* kStateType = "TarselBalance";
constexpr const char* kBusName = "Vocal + Reverb";
} // namespace

juce::AudioProcessor::BusesProperties BalanceProcessor::vocalBus()
{
    return BusesProperties()
        .withInput(kBusName, juce::AudioChannelSet::stereo(), true)
        .withOutput(kBusName, juce::AudioChannelSet::stereo(), true);
}

// Members are built in declaration order, whatever this list says: parameters must precede the two
// atomics looked up in it, and shared and socket must precede the handler and worker that are
// handed them.
BalanceProcessor::BalanceProcessor(const Clock& clockToUse)
    : juce::AudioProcessor(vocalBus()),
      juce::Thread("Tarsel Balance Link"),
      parameters(*this, nullptr, kStateType, createParameterLayout()),
      clock(clockToUse),
      instanceId(juce::Uuid().toString()),
      gateDb(*parameters.getRawParameterValue(parameterIds::gateDb)),
      pathOffsetDb(*parameters.getRawParameterValue(parameterIds::pathOffsetDb)),
      linkHandler({ instanceId, clock, shared, { gateDb, pathOffsetDb }, socket }),
      linkWorker(linkHandler, shared, { gateDb, pathOffsetDb }, clock)
{
    linkHandler.publishStatus(); // the editor always finds a complete document
    startThread();               // last: everything the worker touches exists
}

// The thread has to end in this body: members are destroyed before the juce::Thread base, and
// run() uses them.
BalanceProcessor::~BalanceProcessor()
{
    // Raised before the socket is shut down, so a worker released from a socket call finds the
    // flag set and leaves its loop.
    signalThreadShouldExit();
    socket.shutdown(); // the worker cannot be held in a socket call
    stopThread(kStopTimeoutMs);
}

const juce::String BalanceProcessor::getName() const
{
    return "Velmora";
}

void BalanceProcessor::prepareToPlay(double sampleRate, int)
{
    analyzer.prepare(sampleRate);
    // Stays false until the first block with a channel arrives, so being prepared does not count
    // as running.
    shared.live.audioRunning.exchange(false);
    setLatencySamples(0);
}

void BalanceProcessor::releaseResources()
{
    shared.live.audioRunning.exchange(false);
}

// Audio thread: no allocation, no lock, no wait; one clock reading per completed window.
void BalanceProcessor::processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const juce::ScopedNoDenormals noDenormals;
    const int channels = buffer.getNumChannels();
    if (channels < 1)
        return;

    auto& live = shared.live;
    live.audioRunning.store(true, std::memory_order_relaxed);

    const int channelsInUse = std::min(channels, 2);
    const float* left = buffer.getReadPointer(0);
    // With one channel this is index 0 again, so right aliases left and is valid to read.
    const float* right = buffer.getReadPointer(channelsInUse - 1);
    // Read once, so windows completed in the same block are judged against the same gate.
    const auto gate = static_cast<double>(gateDb.load());

    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        LevelFrame frame;
        if (! analyzer.processSample(left[i], right[i], channelsInUse, gate, frame))
            continue;

        // The analyzer leaves timeMs to its caller. The stamp is the moment of processing, not the
        // sample's place in the block, so two windows ending in one large block get nearly equal
        // times.
        frame.timeMs = clock.nowMs();
        live.publish(frame);
        shared.frames.push(frame);
    }
}

juce::AudioProcessorEditor* BalanceProcessor::createEditor()
{
    return new editor::BalanceEditor(*this);
}

void BalanceProcessor::getStateInformation(juce::MemoryBlock& destData)
{
    if (const auto xml = stateToSave(parameters))
        copyXmlToBinary(*xml, destData);
}

void BalanceProcessor::setStateInformation(const void* data, int sizeInBytes)
{
    const auto xml = getXmlFromBinary(data, sizeInBytes);
    // Unreadable data or a foreign tag leaves the current parameters as they are.
    if (xml == nullptr || ! xml->hasTagName(parameters.state.getType()))
        return;
    // Has to come before replaceState, which takes its tree from this XML.
    replaceNonFiniteValues(*xml, parameters);
    parameters.replaceState(juce::ValueTree::fromXml(*xml));
}

bool BalanceProcessor::isBusesLayoutSupported(const BusesLayout& layouts) const
{
    // Input and output must match, so mono to stereo is refused, and so is a disabled bus.
    const auto input = layouts.getMainInputChannelSet();
    const bool monoOrStereo = input == juce::AudioChannelSet::mono() || input == juce::AudioChannelSet::stereo();
    return monoOrStereo && layouts.getMainOutputChannelSet() == input;
}

void BalanceProcessor::run()
{
    // Returning ends the thread, and nothing in this class starts it again.
    if (! linkWorker.bindPort(socket))
        return;

    while (! threadShouldExit())
    {
        linkWorker.receive(socket);
        linkWorker.advance(clock.nowMs());
        // Unlike a plain sleep, wait() is cut short by the notification stopThread sends, so
        // shutdown need not sit out the pause.
        wait(measurement::LinkWorker::kTurnMs);
    }
}

} // namespace velmora::plugin

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new velmora::plugin::BalanceProcessor();
}
