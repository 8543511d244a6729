#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

// Every tool reads WAV files with JUCE's reader, so that they all take the same files: 8-, 16-,
// 24- and 32-bit integer PCM and 32-bit float, plain or WAVE_FORMAT_EXTENSIBLE. Header-only, for
// the host tool, which builds JUCE on its own, too.
namespace velmora::tools
{

namespace detail
{
// What a RIFF/WAVE file says of its samples, in words, or "" when it is no WAV file at all.
inline juce::String wavEncodingOf(const juce::File& file)
{
    juce::FileInputStream in(file);
    const auto readTag = [&in] { return static_cast<juce::uint32>(in.readInt()); };
    const auto is = [](juce::uint32 tag, const char* name) { return tag == juce::ByteOrder::littleEndianInt(name); };
    if (! in.openedOk() || ! is(readTag(), "RIFF"))
        return {};
    in.skipNextBytes(4); // the RIFF size
    if (! is(readTag(), "WAVE"))
        return {};
    while (! in.isExhausted())
    {
        const auto chunk = readTag(), size = readTag();
        if (is(chunk, "fmt "))
        {
            const int tag = static_cast<juce::uint16>(in.readShort());
            in.skipNextBytes(12); // channels, rate, bytes per second, block alignment
            return "format tag " + juce::String(tag) + ", " + juce::String(in.readShort()) + " bits per sample";
        }
        in.skipNextBytes(size + (size & 1));
    }
    return "no format chunk";
}
} // namespace detail

// A reader of the WAV file, or nothing with the reason in `error`: the file cannot be read, is
// no WAV file, or holds samples in an encoding the tools do not read (named).
inline std::unique_ptr<juce::AudioFormatReader> openWav(const juce::File& file, juce::String& error)
{
    auto stream = file.createInputStream();
    if (stream == nullptr)
    {
        error = "cannot read " + file.getFullPathName();
        return nullptr;
    }
    std::unique_ptr<juce::AudioFormatReader> reader(juce::WavAudioFormat().createReaderFor(stream.release(), true));
    if (reader != nullptr)
        return reader;
    const auto encoding = detail::wavEncodingOf(file);
    error = encoding.isEmpty() ? file.getFileName() + " is not a WAV file"
                               : file.getFileName() + " is a WAV file in an encoding the tools do not read (" + encoding
                                     + "); they read 8-, 16-, 24- and 32-bit PCM and 32-bit float";
    return nullptr;
}

} // namespace velmora::tools
