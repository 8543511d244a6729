/*
 * Puts WAV files on disk, opens them through tools::openWav and compares the samples, length,
 * error and warning that come back with known values. Files are either written by writeWav or
 * assembled from a header and raw data bytes, so that a header can also disagree with its data.
 * Opened carries one result of opening; samplesOf turns its reader into plain vectors that compare
 * with ==. The tests delete their temporary files themselves, so an assertion that ends a test
 * early can leave one behind.
 */
#include "player/ReferenceTrack.h"
#include "player/WavFile.h"
#include "support/WavFixtures.h"

#include "common/WavReading.h"

#include <gtest/gtest.h>

namespace velmora::player
{
namespace
{
using test::WavHeader;

struct Opened
{
    // Null when the file could not be opened; error then holds the reason. A warning comes
    // together with a usable reader.
    std::unique_ptr<juce::AudioFormatReader> reader;
    juce::String error, warning;
};

Opened open(const juce::File& file)
{
    Opened opened;
    opened.reader = tools::openWav(file, opened.error, opened.warning);
    return opened;
}

// Every sample the reader gives, channel by channel.
std::vector<std::vector<float>> samplesOf(juce::AudioFormatReader& reader)
{
    juce::AudioBuffer<float> buffer(static_cast<int>(reader.numChannels), static_cast<int>(reader.lengthInSamples));
    // The reader converts integer samples to floats in -1..1, so integer and float encodings can
    // be held against the same expected values.
    reader.read(&buffer, 0, buffer.getNumSamples(), 0, true, true);
    std::vector<std::vector<float>> channels;
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        channels.emplace_back(buffer.getReadPointer(channel), buffer.getReadPointer(channel) + buffer.getNumSamples());
    return channels;
}

TEST(WavFile, FloatFilesRoundTrip)
{
    AudioClip clip;
    clip.sampleRate = 44100.0;
    // The channels differ, so swapped or wrongly interleaved channels show. The values are exact
    // in binary floating point, which allows the comparison with == below.
    clip.channels = { { 0.0f, 0.5f, -1.0f }, { 0.25f, -0.25f, 1.0f } };
    const auto file = juce::File::createTempFile(".wav");
    juce::String error;
    ASSERT_TRUE(writeWav(file, clip, error)) << error;

    const auto read = open(file);
    ASSERT_NE(read.reader, nullptr) << read.error;
    EXPECT_EQ(read.reader->sampleRate, 44100.0);
    EXPECT_EQ(samplesOf(*read.reader), clip.channels);
    EXPECT_EQ(read.warning, "");
    file.deleteFile();
}

TEST(WavFile, EveryEncodingAPlayerWritesIsRead)
{
    struct Case { const char* name; WavHeader header; std::vector<juce::uint8> data; };
    // The header starts with format tag and bits per sample. The data is little-endian and holds
    // 0.5 and -1.0: at 16 bits 0x4000 is 16384 / 32768 = 0.5 and 0x8000 is -1.0. 8-bit samples are
    // unsigned around 128, so 0xc0 gives (192 - 128) / 128 = 0.5 and 0x00 gives -1.0.
    const Case cases[] = {
        { "8-bit PCM", { 1, 8 }, { 0xc0, 0x00 } },
        { "16-bit PCM", { 1, 16 }, { 0x00, 0x40, 0x00, 0x80 } },
        { "24-bit PCM", { 1, 24 }, { 0x00, 0x00, 0x40, 0x00, 0x00, 0x80 } },
        { "32-bit PCM", { 1, 32 }, { 0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x00, 0x80 } },
        { "32-bit float", { 3, 32 }, { 0x00, 0x00, 0x00, 0x3f, 0x00, 0x00, 0x80, 0xbf } },
        { "extensible 24-bit PCM", { 1, 24, true }, { 0x00, 0x00, 0x40, 0x00, 0x00, 0x80 } },
        { "extensible 32-bit float", { 3, 32, true }, { 0x00, 0x00, 0x00, 0x3f, 0x00, 0x00, 0x80, 0xbf } },
    };
    for (const auto& c : cases)
    {
        const auto file = test::wavFile(c.header, c.data);
        const auto read = open(file);
        // Deleted before the fatal assertion, which would leave the test and the file behind.
        file.deleteFile();
        ASSERT_NE(read.reader, nullptr) << c.name << ": " << read.error;
        EXPECT_EQ(read.reader->sampleRate, 48000.0) << c.name;
        EXPECT_EQ(samplesOf(*read.reader), (std::vector<std::vector<float>> { { 0.5f, -1.0f } })) << c.name;
    }
}

TEST(WavFile, UnreadableFilesAreExplained)
{
    const struct { juce::File file; const char* says; } cases[] = {
        { test::wavFile({ 3, 64 }, std::vector<juce::uint8>(16)), "in an encoding the tools do not read (format tag 3, 64 bits per sample)" },
        { test::wavFile({ 2, 4 }, std::vector<juce::uint8>(16)), "in an encoding the tools do not read (format tag 2, 4 bits per sample)" },
        { juce::File::createTempFile(".wav"), "is not a WAV file" },
    };
    // createTempFile only picks an unused name; this line creates the file, which must exist to
    // get past the "cannot read" error.
    cases[2].file.replaceWithText("not audio at all");
    for (const auto& c : cases)
    {
        const auto read = open(c.file);
        EXPECT_EQ(read.reader, nullptr);
        EXPECT_TRUE(read.error.startsWith(c.file.getFileName()) && read.error.contains(c.says)) << read.error;
        c.file.deleteFile();
    }
    const auto gone = open(cases[0].file); // deleted by now
    EXPECT_EQ(gone.reader, nullptr);
    EXPECT_TRUE(gone.error.startsWith("cannot read")) << gone.error;
}

// A header that claims more than the file holds: a file cut short (the header says 60 s, the
// file holds 2 s), or written to a pipe, whose writer puts 0xFFFFFFFF for the data size it
// cannot know yet. The file reads as the 2 s it holds, block by block, and the warning says so.
TEST(WavFile, AFileIsReadAsWhatItHolds)
{
    constexpr juce::uint32 kPiped = 0xffffffffu;
    // 60 s of mono 16-bit audio at 48 kHz: 5,760,000 bytes claimed, against 192,000 in the data.
    const auto sixtySeconds = static_cast<juce::uint32>(60 * 48000 * 2);
    struct Case { const char* name; WavHeader header; const char* warning; };
    const Case cases[] = {
        { "16-bit, cut short", { 1, 16, false, sixtySeconds }, " is shorter than its header says (60.0 s); reading the 2.0 s it holds" },
        { "16-bit, written to a pipe", { 1, 16, false, kPiped }, "'s header gives no length, as when it is written to a pipe; reading the 2.0 s it holds" },
        { "8-bit, written to a pipe", { 1, 8, false, kPiped }, "'s header gives no length, as when it is written to a pipe; reading the 2.0 s it holds" },
        { "16-bit, whole", { 1, 16 }, "" },
    };
    for (const auto& c : cases)
    {
        const auto bytes = test::sineBytes(2.0, c.header.bits);
        const auto file = test::wavFile(c.header, bytes);
        auto read = open(file);
        ASSERT_NE(read.reader, nullptr) << c.name << ": " << read.error;
        EXPECT_EQ(read.reader->lengthInSamples, 96000) << c.name;
        // A file without a warning must give an empty string, not its bare name, hence the choice
        // here.
        EXPECT_EQ(read.warning, c.warning[0] == 0 ? juce::String() : file.getFileName() + c.warning) << c.name;

        // The same bytes under a header of the true length are the yardstick: a wrong length claim
        // must not change a sample.
        const auto whole = test::wavFile({ 1, c.header.bits }, bytes);
        auto honest = open(whole);
        EXPECT_EQ(samplesOf(*read.reader), samplesOf(*honest.reader)) << c.name;
        // Reads the file again from its start, now in windows: 2.0 s make 20 windows of 100 ms.
        EXPECT_EQ(ReferenceTrack(*read.reader).size(), 20u) << c.name;
        file.deleteFile();
        whole.deleteFile();
    }
}

// Bytes after the data chunk (a trailing LIST chunk, say) are no samples: the header's length holds.
TEST(WavFile, WhatFollowsTheDataIsNoAudio)
{
    const auto bytes = test::sineBytes(1.0, 16);
    const auto file = test::wavFile({ 1, 16, false, static_cast<juce::uint32>(bytes.size()) }, bytes);
    // A chunk of 12 bytes. Taken for 16-bit audio it would add 6 samples, and the length below
    // would be 48006.
    const char list[] = { 'L', 'I', 'S', 'T', 4, 0, 0, 0, 'I', 'N', 'F', 'O' };
    ASSERT_TRUE(file.appendData(list, sizeof(list)));
    const auto read = open(file);
    ASSERT_NE(read.reader, nullptr) << read.error;
    EXPECT_EQ(read.reader->lengthInSamples, 48000);
    EXPECT_EQ(read.warning, "");
    file.deleteFile();
}

} // namespace
} // namespace velmora::player
