#pragma once

#include <juce_core/juce_core.h>

namespace velmora::link
{

// A document as the link sends it: RFC 8259 JSON on one line, laid out as JUCE's JSON writer
// lays it out ("{"v": 1, "type": "status"}", numbers as JUCE writes doubles), with text as
// raw UTF-8, every character below U+0020 escaped, and numbers written with a decimal point
// whatever the locale. Undefined and non-finite values are written as null.
juce::String toJsonText(const juce::var& value);

} // namespace velmora::link
