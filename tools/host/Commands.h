#pragma once

#include <juce_core/juce_core.h>

#include <string>
#include <vector>

namespace velmora::host
{

// A sine: its frequency, RMS level and length ("--tone HZ:DBFS:SECONDS").
struct ToneSpec
{
    double frequencyHz = 200.0, rmsDbfs = -20.0, seconds = 2.0;
};

// What the state and stream commands set before they start: "INDEX=TEXT", the parameter's own
// text form, as a host's generic editor would type it.
using ParameterSettings = std::vector<std::string>;

struct StateOptions
{
    std::string bundle, load, save, locale;
    ParameterSettings settings;
};

struct StreamOptions
{
    std::string bundle, wav;
    ToneSpec tone;
    double sampleRate = 48000.0;
    int channels = 2;
    int blockSize = 512;
    bool realtime = false;
    juce::int64 startAtEpochMs = 0; // with realtime: the first block's wall-clock time, waited for
    bool checkPassthrough = false;
    // With askedInputs > 0, the plug-in is asked for askedInputs -> askedOutputs channels through
    // its VST3 interfaces and processes buses of `channels` channels whatever it answers.
    int askedInputs = 0, askedOutputs = 0;
    ParameterSettings settings;
};

struct InstancesOptions
{
    std::string bundle;
    int count = 16;
    std::vector<int> closeOrder;
    int stepMs = 1000;
    bool windows = false;
    bool closeOnInput = false; // each line on standard input closes the next, instead of every stepMs
};

// Whether this system has the C and C++ locale `name`.
bool isKnownLocale(const std::string& name);

// Each command returns the process exit status.
int runInfo(const std::string& bundle);
int runState(const StateOptions& options);
int runStream(const StreamOptions& options);
int runEditor(const std::string& bundle, double seconds);
int runInstances(const InstancesOptions& options);

} // namespace velmora::host
