#pragma once

#include <juce_core/juce_core.h>
#include <nlohmann/json.hpp>

#include <optional>
#include <string>

// Text read as a strict RFC 8259 parser reads it (a browser's, .NET's, Python's): nlohmann's
// parser, which refuses what is not JSON but skips a byte-order mark before the text and takes
// a NUL byte for its end; both of those are refused here first.
namespace velmora::test
{

using Json = nlohmann::ordered_json;

// The parsed text, or nothing when it is not JSON.
inline std::optional<Json> parseStrictly(const std::string& text)
{
    if (text.rfind("\xef\xbb\xbf", 0) == 0 || text.find('\0') != std::string::npos)
        return std::nullopt;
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
