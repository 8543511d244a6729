#pragma once

#include <juce_core/juce_core.h>

// Reading "--name value" options and "--flag" flags of the tools' command lines.
namespace velmora::tools
{

// The argument after `--name`, or `fallback`.
inline juce::String optionValue(const juce::StringArray& args, const juce::String& name, const juce::String& fallback = {})
{
    const int index = args.indexOf("--" + name);
    return index >= 0 && index + 1 < args.size() ? args[index + 1] : fallback;
}

inline bool hasFlag(const juce::StringArray& args, const juce::String& name)
{
    return args.contains("--" + name);
}

} // namespace velmora::tools
