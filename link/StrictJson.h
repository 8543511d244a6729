#pragma once

namespace velmora::link
{

// Whether `text` is exactly one RFC 8259 JSON value, as a strict parser (a browser's, .NET's,
// Python's) reads it: the JSON grammar and nothing looser (no single quotes, comments,
// trailing commas, bare words, "- 5", "01", ".5" or text after the value), strings of
// well-formed UTF-8 without raw control characters, "\u" escapes whose surrogates come in
// pairs, and arrays and objects nested no deeper than `maxNesting`. Never recurses deeper than
// `maxNesting` levels, whatever the text.
bool isStrictJson(const char* text, int numBytes, int maxNesting);

} // namespace velmora::link
