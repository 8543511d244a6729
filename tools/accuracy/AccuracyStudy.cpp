/*
 * Makes the songs, measures each at every setting and collects recommended and true gains.
 * runStudy shares the songs out among threads through an atomic counter; measureSong plans and
 * renders one song, then runs the offline measurement on its vocal bus once per setting. Results
 * are stored by song index, so their order doesn't depend on the threads.
 */
#include "AccuracyStudy.h"

#include "SongMaterial.h"
#include "TrueGain.h"
#include "player/OfflineMeasurement.h"

#include <atomic>
#include <cmath>
#include <exception>
#include <functional>
#include <iostream>
#include <thread>

namespace velmora::accuracy
{

std::vector<StudySetting> studySettings()
{
    // The default gate comes from the plug-in's own range, and its label follows it; the other
    // gates are fixed.
    const double gate = plugin::kGateRange.byDefault;
    return { { "default: gate " + juce::String(juce::roundToInt(gate)) + " dBFS, 20 s", gate, 20.0 },
             { "gate -55 dBFS", -55.0, 20.0 }, { "gate -40 dBFS", -40.0, 20.0 }, { "gate -35 dBFS", -35.0, 20.0 },
             { "10 s", gate, 10.0 }, { "30 s", gate, 30.0 }, { "60 s", gate, 60.0 } };
}

SongOutcome measureSong(std::uint64_t seed, VoiceRenderer& renderer, const std::vector<StudySetting>& settings)
{
    SongOutcome outcome { planSong(seed, kSongSeconds), {} };
    const auto stems = renderStems(outcome.plan, renderer);
    const auto bus = liveVocalBus(outcome.plan, stems);
    // Built once per song, since all settings measure against the same original.
    const player::ReferenceTrack reference(*player::readerOf(stems.original));
    for (const auto& setting : settings)
    {
        player::MeasurementSettings measurement;
        measurement.gateDb = setting.gateDb;
        measurement.startSeconds = kMeasurementStartSeconds;
        measurement.durationSeconds = setting.durationSeconds;
        const auto session = player::measureOffline(*player::readerOf(bus), reference, measurement).session;
        SettingOutcome result;
        result.code = session.code;
        result.complete = session.state == link::state::complete;
        // The gain is a linear factor, converted to decibels: 0.5 becomes about -6.02 dB. Without
        // completion recommendedDb stays 0, so errorDb() means something only when complete is
        // set.
        if (result.complete)
            result.recommendedDb = 20.0 * std::log10(static_cast<double>(session.result["targetEffectiveGain"]));
        // Taken from the clean stems, not the bus, and over the same stretch as the measurement: 2
        // s to 22 s for a 20 s setting.
        result.trueDb = trueGainDb(outcome.plan, stems.original.channels.front(), stems.singer.channels.front(), kMeasurementStartSeconds,
                                   kMeasurementStartSeconds + setting.durationSeconds);
        outcome.bySetting.push_back(result);
    }
    return outcome;
}

std::vector<SongOutcome> runStudy(std::uint64_t firstSeed, int count, int threads, const std::vector<StudySetting>& settings)
{
    std::vector<SongOutcome> outcomes(static_cast<std::size_t>(count));
    std::atomic<int> next { 0 }, done { 0 };
    // One slot per thread, sized before the threads start, so the references handed to them stay
    // valid.
    std::vector<std::exception_ptr> failures(static_cast<std::size_t>(threads));
    const auto work = [&](std::exception_ptr& failure) {
        try
        {
            VoiceRenderer renderer(generalMidiSoundfont());
            // The atomic increment gives each song to one thread, which alone writes that song's
            // slot; no lock is needed.
            for (int song; (song = next++) < count;)
            {
                outcomes[static_cast<std::size_t>(song)] = measureSong(firstSeed + static_cast<std::uint64_t>(song), renderer, settings);
                if (++done % 20 == 0)
                    std::cerr << done << "/" << count << " songs\n";
            }
        }
        catch (...)
        {
            // An exception that left the thread's function would end the program, so it is kept
            // for the caller.
            failure = std::current_exception();
            next = count; // the other threads stop after their song
        }
    };
    std::vector<std::thread> workers;
    for (auto& failure : failures)
        workers.emplace_back(work, std::ref(failure));
    for (auto& worker : workers)
        worker.join();
    // Runs after all joins. If several threads failed, the first in the list is reported.
    for (const auto& failure : failures)
        if (failure)
            std::rethrow_exception(failure);
    return outcomes;
}

} // namespace velmora::accuracy
