#pragma once

#include <juce_core/juce_core.h>

namespace velmora::link
{

// A string, not empty, of at most 128 code points (a CJK character counts one).
bool isValidIdentifier(const juce::var& value);

// An integer or double (never a boolean or a string) that is finite and within [lo, hi].
bool isNumberInRange(const juce::var& value, double lo, double hi);

// JSON true or false.
inline bool isBoolean(const juce::var& value) { return value.isBool(); }

} // namespace velmora::link
