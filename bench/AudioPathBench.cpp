// The audio thread's cost: processBlock per sample frame, and the voicing detector per window.

#include "plugin/BalanceProcessor.h"

#include <benchmark/benchmark.h>

namespace velmora
{
namespace
{
constexpr double kSampleRate = 48000.0;

// A second of audio to play in a loop: a 200 Hz tone at -20 dBFS, or silence.
juce::AudioBuffer<float> secondOfAudio(int channels, bool voiced)
{
    juce::AudioBuffer<float> second(channels, static_cast<int>(kSampleRate));
    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < second.getNumSamples(); ++i)
            second.setSample(ch, i, voiced ? static_cast<float>(0.1414 * std::sin(2.0 * juce::MathConstants<double>::pi * 200.0 * i / kSampleRate)) : 0.0f);
    return second;
}

// Runs the benchmark's iterations, each processing the block at the next offset into a loop of
// `loopLength` samples, and reports the time per sample frame of one block.
template <typename ProcessBlockAt>
void playInBlocks(benchmark::State& state, int loopLength, int blockSize, ProcessBlockAt&& processBlockAt)
{
    int offset = 0;
    for (auto _ : state)
    {
        processBlockAt(offset);
        offset = (offset + blockSize) % (loopLength - blockSize);
    }
    state.counters["ns_per_frame"] = benchmark::Counter(static_cast<double>(state.iterations()) * blockSize,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// args: channels, block size, voiced (0: silence, the gate is never reached).
void processBlock(benchmark::State& state)
{
    const auto channels = static_cast<int>(state.range(0));
    const auto blockSize = static_cast<int>(state.range(1));
    plugin::BalanceProcessor processor;
    processor.prepareToPlay(kSampleRate, blockSize);
    auto second = secondOfAudio(channels, state.range(2) != 0);
    juce::MidiBuffer midi;
    playInBlocks(state, second.getNumSamples(), blockSize, [&](int offset) {
        juce::AudioBuffer<float> block(second.getArrayOfWritePointers(), channels, offset, blockSize);
        processor.processBlock(block, midi);
    });
}

BENCHMARK(processBlock)
    ->ArgNames({ "channels", "block", "voiced" })
    ->ArgsProduct({ { 2, 1 }, { 32, 128, 512 }, { 0, 1 } })
    ->Unit(benchmark::kMicrosecond);

// A project with an insert on each of 16 vocal buses: one stereo block of voiced singing through
// every instance, per iteration. Per sample frame of one bus and all 16 instances together.
void processBlockSixteenInstances(benchmark::State& state)
{
    constexpr int kInstances = 16, kBlockSize = 512;
    std::vector<std::unique_ptr<plugin::BalanceProcessor>> instances;
    for (int i = 0; i < kInstances; ++i)
    {
        instances.push_back(std::make_unique<plugin::BalanceProcessor>());
        instances.back()->prepareToPlay(kSampleRate, kBlockSize);
    }
    auto second = secondOfAudio(2, true);
    juce::MidiBuffer midi;
    playInBlocks(state, second.getNumSamples(), kBlockSize, [&](int offset) {
        for (auto& instance : instances)
        {
            juce::AudioBuffer<float> block(second.getArrayOfWritePointers(), 2, offset, kBlockSize);
            instance->processBlock(block, midi);
        }
    });
}

BENCHMARK(processBlockSixteenInstances)->Unit(benchmark::kMicrosecond);

// The detector on one window of 800 decimated samples of a voiced tone.
void voicingDetector(benchmark::State& state)
{
    std::array<float, 800> window {};
    std::array<float, 800> work {};
    for (size_t i = 0; i < window.size(); ++i)
        window[i] = static_cast<float>(std::sin(2.0 * juce::MathConstants<double>::pi * 200.0 * static_cast<double>(i) / 8000.0));
    for (auto _ : state)
    {
        work = window;
        benchmark::DoNotOptimize(plugin::bestPeriodicCorrelation(work.data(), static_cast<int>(work.size())));
    }
}

BENCHMARK(voicingDetector)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace velmora
