#pragma once

#include "PlayerLink.h"

#include <vector>

namespace velmora::player
{

// A plug-in instance that answered "discover".
struct FoundInstance
{
    juce::String instanceId;
    int port = 0;
    juce::String state;
    juce::String message;
};

// Sends "discover" to every port of 39840-39855 and collects the answers.
std::vector<FoundInstance> discoverInstances(PlayerLink& link, int waitMs = 300);

// The one instance to talk to: the one with `instanceId` or on `port` when given, else the
// only one. `error` explains when there is none or several to choose from.
std::optional<FoundInstance> chooseInstance(const std::vector<FoundInstance>& found, const juce::String& instanceId,
                                            int port, juce::String& error);

} // namespace velmora::player
