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
// What the chunks of a RIFF/WAVE (or RF64) file say: the encoding of its samples, in words, and
// where its data chunk starts.
struct WavLayout
{
    juce::String encoding;        // "" when it is no WAV file at all
    juce::int64 dataStart = -1;   // -1 without a data chunk
    bool dataSizeUnknown = false; // a RIFF data chunk of 0xFFFFFFFF bytes, as a program writing to a pipe gives
};

inline WavLayout wavLayoutOf(const juce::File& file)
{
    juce::FileInputStream in(file);
    const auto readTag = [&in] { return static_cast<juce::uint32>(in.readInt()); };
    const auto is = [](juce::uint32 tag, const char* name) { return tag == juce::ByteOrder::littleEndianInt(name); };
    WavLayout layout;
    if (! in.openedOk())
        return layout;
    const auto riff = readTag();
    if (! is(riff, "RIFF") && ! is(riff, "RF64"))
        return layout;
    in.skipNextBytes(4); // the RIFF size
    if (! is(readTag(), "WAVE"))
        return layout;
    layout.encoding = "no format chunk";
    while (! in.isExhausted())
    {
        const auto chunk = readTag(), size = readTag();
        const auto next = in.getPosition() + size + (size & 1);
        if (is(chunk, "fmt "))
        {
            const int tag = static_cast<juce::uint16>(in.readShort());
            in.skipNextBytes(12); // channels, rate, bytes per second, block alignment
            layout.encoding = "format tag " + juce::String(tag) + ", " + juce::String(in.readShort()) + " bits per sample";
        }
        else if (is(chunk, "data"))
        {
            layout.dataStart = in.getPosition();
            layout.dataSizeUnknown = is(riff, "RIFF") && size == 0xffffffffu; // RF64 keeps its sizes in "ds64"
            break;
        }
        in.setPosition(next);
    }
    return layout;
}

inline juce::String secondsText(juce::int64 samples, double sampleRate)
{
    return juce::String(static_cast<double>(samples) / sampleRate, 1) + " s";
}
} // namespace detail

// A reader of the WAV file, or nothing with the reason in `error`: the file cannot be read, is
// no WAV file, or holds samples in an encoding the tools do not read (named).
//
// The reader's length is what the file holds, whatever its header claims, so that a truncated
// file is not read as one padded with silence, nor a file written to a pipe (its data size
// 0xFFFFFFFF, the length unknown when the header was written) as one of hours. `warning` then
// says so, and stays empty for a file that holds what its header says. Read the samples block by
// block: the file may be long.
inline std::unique_ptr<juce::AudioFormatReader> openWav(const juce::File& file, juce::String& error, juce::String& warning)
{
    auto stream = file.createInputStream();
    if (stream == nullptr)
    {
        error = "cannot read " + file.getFullPathName();
        return nullptr;
    }
    std::unique_ptr<juce::AudioFormatReader> reader(juce::WavAudioFormat().createReaderFor(stream.release(), true));
    const auto layout = detail::wavLayoutOf(file);
    if (reader == nullptr)
    {
        error = layout.encoding.isEmpty() ? file.getFileName() + " is not a WAV file"
                                          : file.getFileName() + " is a WAV file in an encoding the tools do not read (" + layout.encoding
                                                + "); they read 8-, 16-, 24- and 32-bit PCM and 32-bit float";
        return nullptr;
    }

    const auto bytesPerFrame = juce::jmax(juce::int64(1), static_cast<juce::int64>(reader->numChannels * reader->bitsPerSample / 8));
    const auto held = layout.dataStart < 0 ? 0 : juce::jmax(juce::int64(0), file.getSize() - layout.dataStart) / bytesPerFrame;
    if (held < reader->lengthInSamples)
    {
        warning = file.getFileName()
                + (layout.dataSizeUnknown ? "'s header gives no length, as when it is written to a pipe"
                                          : " is shorter than its header says (" + detail::secondsText(reader->lengthInSamples, reader->sampleRate) + ")")
                + "; reading the " + detail::secondsText(held, reader->sampleRate) + " it holds";
        reader->lengthInSamples = held;
    }
    return reader;
}

} // namespace velmora::tools
