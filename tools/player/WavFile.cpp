#include "WavFile.h"

#include <cmath>
#include <cstring>

namespace velmora::player
{
namespace
{
constexpr int kFormatPcm = 1;
constexpr int kFormatFloat = 3;
constexpr int kFormatExtensible = 0xfffe;

struct Format
{
    int code = 0, channels = 0, bitsPerSample = 0;
    double sampleRate = 0.0;
};

float decodeSample(const juce::uint8* p, const Format& f)
{
    switch (f.code == kFormatFloat ? 0 : f.bitsPerSample)
    {
        case 0:
        {
            const auto bits = juce::ByteOrder::littleEndianInt(p);
            float value;
            std::memcpy(&value, &bits, sizeof(value));
            return value;
        }
        case 16: return static_cast<float>(static_cast<juce::int16>(juce::ByteOrder::littleEndianShort(p))) / 32768.0f;
        case 24: return static_cast<float>(juce::ByteOrder::littleEndian24Bit(p)) / 8388608.0f;
        default: return static_cast<float>(static_cast<double>(static_cast<juce::int32>(juce::ByteOrder::littleEndianInt(p))) / 2147483648.0);
    }
}

bool isSupported(const Format& f)
{
    const bool pcm = f.code == kFormatPcm && (f.bitsPerSample == 16 || f.bitsPerSample == 24 || f.bitsPerSample == 32);
    const bool floating = f.code == kFormatFloat && f.bitsPerSample == 32;
    return (pcm || floating) && f.channels > 0 && f.sampleRate > 0.0;
}

Format parseFormat(const juce::uint8* p, juce::uint32 size)
{
    Format f;
    if (size < 16)
        return f;
    f.code = juce::ByteOrder::littleEndianShort(p);
    f.channels = juce::ByteOrder::littleEndianShort(p + 2);
    f.sampleRate = juce::ByteOrder::littleEndianInt(p + 4);
    f.bitsPerSample = juce::ByteOrder::littleEndianShort(p + 14);
    if (f.code == kFormatExtensible && size >= 26)
        f.code = juce::ByteOrder::littleEndianShort(p + 24); // the sub-format's first two bytes
    return f;
}
} // namespace

std::optional<AudioClip> readWav(const juce::File& file, juce::String& error)
{
    juce::MemoryBlock data;
    if (! file.loadFileAsData(data))
    {
        error = "cannot read " + file.getFullPathName();
        return std::nullopt;
    }

    const auto* bytes = static_cast<const juce::uint8*>(data.getData());
    const size_t size = data.getSize();
    if (size < 12 || std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0)
    {
        error = file.getFileName() + " is not a WAV file";
        return std::nullopt;
    }

    Format format;
    for (size_t pos = 12; pos + 8 <= size;)
    {
        const auto chunkSize = juce::ByteOrder::littleEndianInt(bytes + pos + 4);
        const auto* body = bytes + pos + 8;
        const size_t available = std::min<size_t>(chunkSize, size - pos - 8);
        if (std::memcmp(bytes + pos, "fmt ", 4) == 0)
            format = parseFormat(body, static_cast<juce::uint32>(available));
        else if (std::memcmp(bytes + pos, "data", 4) == 0)
        {
            if (! isSupported(format))
            {
                error = file.getFileName() + ": only 16/24/32-bit PCM and 32-bit float WAV files are supported";
                return std::nullopt;
            }
            const size_t frameBytes = static_cast<size_t>(format.channels * format.bitsPerSample / 8);
            const size_t frames = available / frameBytes;
            AudioClip clip;
            clip.sampleRate = format.sampleRate;
            clip.channels.assign(static_cast<size_t>(format.channels), std::vector<float>(frames));
            for (size_t i = 0; i < frames; ++i)
                for (size_t ch = 0; ch < clip.channels.size(); ++ch)
                    clip.channels[ch][i] = decodeSample(body + i * frameBytes + ch * static_cast<size_t>(format.bitsPerSample / 8), format);
            return clip;
        }
        pos += 8 + chunkSize + (chunkSize & 1);
    }

    error = file.getFileName() + " holds no audio data";
    return std::nullopt;
}

bool writeWav(const juce::File& file, const AudioClip& clip, juce::String& error)
{
    const auto channels = static_cast<juce::uint32>(clip.channels.size());
    const auto dataBytes = static_cast<juce::uint32>(clip.length() * channels * sizeof(float));
    juce::MemoryOutputStream out;
    out.write("RIFF", 4);
    out.writeInt(static_cast<int>(36 + dataBytes));
    out.write("WAVEfmt ", 8);
    out.writeInt(16);
    out.writeShort(kFormatFloat);
    out.writeShort(static_cast<short>(channels));
    out.writeInt(static_cast<int>(clip.sampleRate));
    out.writeInt(static_cast<int>(clip.sampleRate * channels * sizeof(float)));
    out.writeShort(static_cast<short>(channels * sizeof(float)));
    out.writeShort(32);
    out.write("data", 4);
    out.writeInt(static_cast<int>(dataBytes));
    for (size_t i = 0; i < clip.length(); ++i)
        for (const auto& channel : clip.channels)
            out.writeFloat(channel[i]);

    if (! file.replaceWithData(out.getData(), out.getDataSize()))
    {
        error = "cannot write " + file.getFullPathName();
        return false;
    }
    return true;
}

std::vector<double> windowLevelsDb(const AudioClip& clip, std::size_t windowSamples)
{
    std::vector<double> levels;
    for (size_t start = 0; start + windowSamples <= clip.length(); start += windowSamples)
    {
        double energy = 0.0;
        for (const auto& channel : clip.channels)
            for (size_t i = start; i < start + windowSamples; ++i)
                energy += static_cast<double>(channel[i]) * channel[i];
        energy /= static_cast<double>(windowSamples * clip.channels.size());
        levels.push_back(10.0 * std::log10(std::max(energy, 1e-12)));
    }
    return levels;
}

} // namespace velmora::player
