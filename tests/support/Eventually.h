#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace velmora::test
{

// Generous: a wait that ends early once the condition holds costs nothing when all goes well,
// and a loaded machine (a shared CI runner, a sanitizer) must not turn a slow answer red.
inline constexpr int kPatienceMs = 20'000;

// Whether `condition` came to hold within `timeoutMs`, looked at every few milliseconds.
inline bool eventually(const std::function<bool()>& condition, int timeoutMs = kPatienceMs)
{
    const auto deadline = juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(timeoutMs);
    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() >= deadline)
            return condition();
        juce::Thread::sleep(5);
    }
    return true;
}

} // namespace velmora::test
