#pragma once

#include <juce_core/juce_core.h>

#include <cmath>
#include <optional>
#include <vector>

// WAV files written byte by byte, as other programs write them: in any encoding, and with a
// header that may disagree with what follows it.
namespace velmora::test
{

// One channel at 48 kHz.
struct WavHeader
{
    WavHeader(int tag, int bitsPerSample, bool isExtensible = false, std::optional<juce::uint32> claimed = {})
        : formatTag(tag), bits(bitsPerSample), extensible(isExtensible), claimedDataBytes(claimed)
    {
    }

    int formatTag; // 1 PCM, 3 float
    int bits;
    bool extensible; // WAVE_FORMAT_EXTENSIBLE with `formatTag` as its sub-format
    // The data size the header claims; nothing for the size of the data written. 0xFFFFFFFF is
    // what a program writing to a pipe puts there, not knowing the length yet.
    std::optional<juce::uint32> claimedDataBytes;
    int channels = 1;
    int sampleRate = 48000;
};

// A RIFF/WAVE file of `header` with `data` as its sample bytes.
inline juce::File wavFile(const WavHeader& header, const std::vector<juce::uint8>& data)
{
    juce::MemoryOutputStream fmt;
    fmt.writeShort(static_cast<short>(header.extensible ? 0xfffe : header.formatTag));
    fmt.writeShort(static_cast<short>(header.channels));
    fmt.writeInt(header.sampleRate);
    fmt.writeInt(header.sampleRate * header.channels * header.bits / 8);
    fmt.writeShort(static_cast<short>(header.channels * header.bits / 8));
    fmt.writeShort(static_cast<short>(header.bits));
    if (header.extensible)
    {
        fmt.writeShort(22);
        fmt.writeShort(static_cast<short>(header.bits));
        fmt.writeInt(4); // front centre
        fmt.writeShort(static_cast<short>(header.formatTag));
        for (const juce::uint8 b : { 0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71 })
            fmt.writeByte(static_cast<char>(b));
    }
    const auto dataBytes = header.claimedDataBytes.value_or(static_cast<juce::uint32>(data.size()));
    const bool piped = dataBytes == 0xffffffffu;
    juce::MemoryOutputStream out;
    out.write("RIFF", 4);
    out.writeInt(piped ? -1 : static_cast<int>(4 + 8 + fmt.getDataSize() + 8 + dataBytes));
    out.write("WAVEfmt ", 8);
    out.writeInt(static_cast<int>(fmt.getDataSize()));
    out << fmt.getMemoryBlock();
    out.write("data", 4);
    out.writeInt(static_cast<int>(dataBytes));
    out.write(data.data(), data.size());
    const auto file = juce::File::createTempFile(".wav");
    file.replaceWithData(out.getData(), out.getDataSize());
    return file;
}

// `seconds` of a 200 Hz sine at half of full scale, as `bits`-bit PCM sample bytes of one
// channel at 48 kHz.
inline std::vector<juce::uint8> sineBytes(double seconds, int bits)
{
    std::vector<juce::uint8> bytes;
    const auto samples = static_cast<int>(seconds * 48000.0);
    for (int i = 0; i < samples; ++i)
    {
        const double value = 0.5 * std::sin(2.0 * juce::MathConstants<double>::pi * 200.0 * i / 48000.0);
        if (bits == 8)
            bytes.push_back(static_cast<juce::uint8>(128 + std::lround(value * 127.0)));
        else
        {
            const auto sample = static_cast<juce::int16>(std::lround(value * 32767.0));
            bytes.push_back(static_cast<juce::uint8>(sample & 0xff));
            bytes.push_back(static_cast<juce::uint8>((sample >> 8) & 0xff));
        }
    }
    return bytes;
}

} // namespace velmora::test
