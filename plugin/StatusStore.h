#pragma once

#include <juce_core/juce_core.h>

namespace velmora::plugin
{

// The published status document. A published document is never changed: each publication
// hands over a new object, and readers share the one they copied through its reference count.
class StatusStore
{
public:
    // Link worker (and the constructor once). The document is built before the lock is taken.
    void store(juce::var document)
    {
        const juce::ScopedLock lock(statusLock);
        published = std::move(document);
    }

    // Message thread (editor) and tests. Holds statusLock for one handle copy.
    juce::var get() const
    {
        const juce::ScopedLock lock(statusLock);
        return published;
    }

private:
    juce::CriticalSection statusLock; // guards only `published`
    juce::var published;
};

} // namespace velmora::plugin
