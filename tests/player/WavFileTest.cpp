#include "player/WavFile.h"

#include <gtest/gtest.h>

namespace velmora::player
{
namespace
{
// A one-channel RIFF/WAVE file of 48 kHz with `data` as its sample bytes, plain or
// WAVE_FORMAT_EXTENSIBLE with `formatTag` as its sub-format.
juce::File wavFile(int formatTag, int bits, const std::vector<juce::uint8>& data, bool extensible = false)
{
    juce::MemoryOutputStream fmt;
    fmt.writeShort(static_cast<short>(extensible ? 0xfffe : formatTag));
    fmt.writeShort(1);
    fmt.writeInt(48000);
    fmt.writeInt(48000 * bits / 8);
    fmt.writeShort(static_cast<short>(bits / 8));
    fmt.writeShort(static_cast<short>(bits));
    if (extensible)
    {
        fmt.writeShort(22);
        fmt.writeShort(static_cast<short>(bits));
        fmt.writeInt(4); // front centre
        fmt.writeShort(static_cast<short>(formatTag));
        for (const juce::uint8 b : { 0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71 })
            fmt.writeByte(static_cast<char>(b));
    }
    juce::MemoryOutputStream out;
    out.write("RIFF", 4);
    out.writeInt(static_cast<int>(4 + 8 + fmt.getDataSize() + 8 + data.size()));
    out.write("WAVEfmt ", 8);
    out.writeInt(static_cast<int>(fmt.getDataSize()));
    out << fmt.getMemoryBlock();
    out.write("data", 4);
    out.writeInt(static_cast<int>(data.size()));
    out.write(data.data(), data.size());
    const auto file = juce::File::createTempFile(".wav");
    file.replaceWithData(out.getData(), out.getDataSize());
    return file;
}

TEST(WavFile, FloatFilesRoundTrip)
{
    AudioClip clip;
    clip.sampleRate = 44100.0;
    clip.channels = { { 0.0f, 0.5f, -1.0f }, { 0.25f, -0.25f, 1.0f } };
    const auto file = juce::File::createTempFile(".wav");
    juce::String error;
    ASSERT_TRUE(writeWav(file, clip, error)) << error;

    const auto read = readWav(file, error);
    file.deleteFile();
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->sampleRate, 44100.0);
    EXPECT_EQ(read->channels, clip.channels);
}

TEST(WavFile, EveryEncodingAPlayerWritesIsRead)
{
    struct Case { const char* name; int tag, bits; bool extensible; std::vector<juce::uint8> data; };
    const Case cases[] = {
        { "8-bit PCM", 1, 8, false, { 0xc0, 0x00 } },
        { "16-bit PCM", 1, 16, false, { 0x00, 0x40, 0x00, 0x80 } },
        { "24-bit PCM", 1, 24, false, { 0x00, 0x00, 0x40, 0x00, 0x00, 0x80 } },
        { "32-bit PCM", 1, 32, false, { 0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x00, 0x80 } },
        { "32-bit float", 3, 32, false, { 0x00, 0x00, 0x00, 0x3f, 0x00, 0x00, 0x80, 0xbf } },
        { "extensible 24-bit PCM", 1, 24, true, { 0x00, 0x00, 0x40, 0x00, 0x00, 0x80 } },
        { "extensible 32-bit float", 3, 32, true, { 0x00, 0x00, 0x00, 0x3f, 0x00, 0x00, 0x80, 0xbf } },
    };
    for (const auto& c : cases)
    {
        const auto file = wavFile(c.tag, c.bits, c.data, c.extensible);
        juce::String error;
        const auto read = readWav(file, error);
        file.deleteFile();
        ASSERT_TRUE(read) << c.name << ": " << error;
        EXPECT_EQ(read->sampleRate, 48000.0) << c.name;
        EXPECT_EQ(read->channels, (std::vector<std::vector<float>> { { 0.5f, -1.0f } })) << c.name;
    }
}

TEST(WavFile, UnreadableFilesAreExplained)
{
    const struct { juce::File file; const char* says; } cases[] = {
        { wavFile(3, 64, std::vector<juce::uint8>(16)), "in an encoding the tools do not read (format tag 3, 64 bits per sample)" },
        { wavFile(2, 4, std::vector<juce::uint8>(16)), "in an encoding the tools do not read (format tag 2, 4 bits per sample)" },
        { juce::File::createTempFile(".wav"), "is not a WAV file" },
    };
    cases[2].file.replaceWithText("not audio at all");
    for (const auto& c : cases)
    {
        juce::String error;
        EXPECT_FALSE(readWav(c.file, error));
        EXPECT_TRUE(error.startsWith(c.file.getFileName()) && error.contains(c.says)) << error;
        c.file.deleteFile();
    }
    juce::String error;
    EXPECT_FALSE(readWav(cases[0].file, error)); // deleted by now
    EXPECT_TRUE(error.startsWith("cannot read")) << error;
}

} // namespace
} // namespace velmora::player
