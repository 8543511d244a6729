#pragma once

#include "link/LinkRequestHandler.h"
#include "link/LinkSocket.h"
#include "measurement/LinkWorker.h"
#include "plugin/LevelAnalyzer.h"
#include "plugin/SharedState.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace velmora::plugin
{

// The plug-in: one "Vocal + Reverb" bus passed through unchanged, two parameters, a level
// analyzer on the audio thread, and its own thread, "Tarsel Balance Link", that talks to the
// player. It owns every piece of the plug-in's state.
class BalanceProcessor final : public juce::AudioProcessor, private juce::Thread
{
public:
    static constexpr int kStopTimeoutMs = 2000;

    explicit BalanceProcessor(const Clock& clock = SystemClock::instance());
    ~BalanceProcessor() override;

    const juce::String getName() const override;
    void prepareToPlay(double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock; // double precision keeps the framework's default
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram(int) override {}
    const juce::String getProgramName(int) override { return {}; }
    void changeProgramName(int, const juce::String&) override {}
    void getStateInformation(juce::MemoryBlock& destData) override;
    void setStateInformation(const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported(const BusesLayout& layouts) const override;

    // Message thread (editor). Copies the chart under historyLock.
    ChartSnapshot getChartSnapshot() const { return shared.chart.snapshot(clock); }
    // Any thread. Shares the published status document under statusLock.
    juce::var getStatusDocument() const { return shared.status.get(); }
    // Message thread (editor's cancel button): acted on by the worker's next turn.
    void requestCancel() noexcept { shared.live.cancelRequested.exchange(true); }

    const juce::String& getInstanceId() const noexcept { return instanceId; }
    // The time base of frames, chart points and status documents.
    const Clock& getClock() const noexcept { return clock; }
    // Any thread: the bound link port, 0 while none.
    int getLinkPort() const noexcept { return shared.live.port.load(); }

    juce::AudioProcessorValueTreeState parameters;

private:
    static BusesProperties vocalBus();
    void run() override;

    const Clock& clock;
    SharedState shared;
    const juce::String instanceId;
    LevelAnalyzer analyzer; // audio thread
    std::atomic<float>& gateDb;        // host/editor write, audio thread and worker read
    std::atomic<float>& pathOffsetDb;  // host/editor write, worker reads
    link::LinkSocket socket; // link worker; closed by the destructor (see LinkSocket)
    link::LinkRequestHandler linkHandler;
    measurement::LinkWorker linkWorker;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BalanceProcessor)
};

} // namespace velmora::plugin
