#include "player/WavFile.h"

#include <gtest/gtest.h>

namespace velmora::player
{
namespace
{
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

TEST(WavFile, SixteenBitPcmIsRead)
{
    juce::MemoryOutputStream out;
    out.write("RIFF", 4);
    out.writeInt(40);
    out.write("WAVEfmt ", 8);
    out.writeInt(16);
    out.writeShort(1);
    out.writeShort(1);
    out.writeInt(48000);
    out.writeInt(96000);
    out.writeShort(2);
    out.writeShort(16);
    out.write("data", 4);
    out.writeInt(4);
    out.writeShort(16384);
    out.writeShort(-32768);
    const auto file = juce::File::createTempFile(".wav");
    file.replaceWithData(out.getData(), out.getDataSize());

    juce::String error;
    const auto read = readWav(file, error);
    file.deleteFile();
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->channels.front(), (std::vector<float> { 0.5f, -1.0f }));
}

TEST(WavFile, UnreadableFilesAreExplained)
{
    const auto file = juce::File::createTempFile(".wav");
    file.replaceWithText("not audio at all");
    juce::String error;
    EXPECT_FALSE(readWav(file, error));
    EXPECT_TRUE(error.endsWith("is not a WAV file")) << error;
    file.deleteFile();
    EXPECT_FALSE(readWav(file, error));
    EXPECT_TRUE(error.startsWith("cannot read")) << error;
}

} // namespace
} // namespace velmora::player
