#pragma once

#include <juce_core/juce_core.h>
#include <nlohmann/json.hpp>

#include <optional>
#include <string>

// Text read as a strict RFC 8259 parser reads it (a browser's, .NET's, Python's): nlohmann's
// parser, which refuses anything that is not JSON.
namespace velmora::test
{

using Json = nlohmann::ordered_json;

// The parsed text, or nothing when it is not JSON.
inline std::optional<Json> parseStrictly(const std::string& text)
{
    try
    {
        return Json::parse(text);
    }
    catch (const Json::parse_error&)
    {
        return std::nullopt;
    }
}

inline std::string utf8(const juce::String& text)
{
    return text.toStdString();
}

} // namespace velmora::test
