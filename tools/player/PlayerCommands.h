#pragma once

#include "MeasurementReport.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <string>

namespace velmora::player
{

// Which instance a command talks to, as whom, about which song, and when the song starts.
struct SongOptions
{
    std::string wav;          // the song's separated vocal
    std::string instanceId;   // "" for the only instance
    int port = 0;             // 0 for any port
    std::string songId;       // "" for the WAV file's name
    std::string revision = "1";
    std::string clientId = "velmora-reference-player";
    juce::int64 startAtEpochMs = 0; // wall-clock ms; 0 for a moment from now
};

struct MeasureOptions
{
    SongOptions song;
    CurveChoice report;
    double percent = 100.0;
    double durationSeconds = 20.0;
    double leadSeconds = 2.0; // the measurement starts this far into the song
};

struct AnalyzeOptions
{
    std::string live, reference, plot;
    CurveChoice report;
    double gateDb, pathOffsetDb, fromSeconds, durationSeconds; // defaults from MeasurementSettings
};

// Each command returns the process exit status.
int runDiscover();
int runMonitor(const SongOptions& options);
int runMeasure(const MeasureOptions& options);
int runAnalyze(const AnalyzeOptions& options);

// Set from the Ctrl-C handler; the running command cancels and ends.
std::atomic<bool>& interrupted();

} // namespace velmora::player
