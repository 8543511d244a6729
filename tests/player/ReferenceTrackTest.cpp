#include "player/PlayerMessages.h"
#include "player/ReferenceTrack.h"

#include <gtest/gtest.h>

#include <cmath>

namespace velmora::player
{
namespace
{
AudioClip sineClip(double amplitude, double seconds, int channels = 1)
{
    AudioClip clip;
    clip.channels.assign(static_cast<size_t>(channels), std::vector<float>(static_cast<size_t>(seconds * clip.sampleRate)));
    for (auto& channel : clip.channels)
        for (size_t i = 0; i < channel.size(); ++i)
            channel[i] = static_cast<float>(amplitude * std::sin(2.0 * 3.141592653589793 * 500.0 * static_cast<double>(i) / clip.sampleRate));
    return clip;
}

TEST(ReferenceTrack, LevelsAreTheRawRmsOfWhole100MsWindows)
{
    const ReferenceTrack track(*readerOf(sineClip(0.5, 1.05, 2)));
    ASSERT_EQ(track.size(), 10u); // the last 50 ms make no window
    for (size_t i = 0; i < track.size(); ++i)
        EXPECT_NEAR(track.levelDb(i), 20.0 * std::log10(0.5 / std::sqrt(2.0)), 1e-3);
    EXPECT_TRUE(track.isActive(0));
}

TEST(ReferenceTrack, SilenceIsTheFloorAndNotActive)
{
    const ReferenceTrack silent(*readerOf(sineClip(0.0, 0.2)));
    EXPECT_EQ(silent.levelDb(0), -120.0);
    EXPECT_FALSE(silent.isActive(0));

    const ReferenceTrack quiet(*readerOf(sineClip(std::sqrt(2.0) * std::pow(10.0, -50.5 / 20.0), 0.1)));
    EXPECT_FALSE(quiet.isActive(0)); // the player's activity starts at -50 dBFS
}

// A float file above full scale (a sine of peak 60: 32.55 dBFS) is streamed at the link's
// ceiling, which the plug-in takes, instead of a level it drops without a word.
TEST(ReferenceTrack, LevelsAboveTheLinksCeilingAreSentAtIt)
{
    const ReferenceTrack loud(*readerOf(sineClip(60.0, 0.2)));
    ASSERT_EQ(loud.size(), 2u);
    EXPECT_EQ(loud.levelDb(0), 24.0);
    EXPECT_TRUE(loud.isActive(0));

    const PlayerIdentity player { "0123456789abcdef0123456789abcdef", "player", "song", "1", "session" };
    const WindowLevel level { 1.0, loud.levelDb(0), 0.0, true, true };
    EXPECT_TRUE(link::parseMonitorLevel(*monitorMessage(player, level).getDynamicObject()).has_value());
    EXPECT_TRUE(link::parseReferenceLevel(*referenceMessage(player, level).getDynamicObject()).hasLevel);
}

// A window that ended more than 250 ms ago is too old for the link: it is skipped, not sent
// as younger than it is.
TEST(SongClock, SkipsWindowsTooOldForTheLink)
{
    const SongClock clock(juce::Time::currentTimeMillis() - 1000); // the song started a second ago
    EXPECT_FALSE(clock.waitForWindowEnd(0).has_value());           // ended 900 ms ago
    const auto ageMs = clock.waitForWindowEnd(11);                 // ends in about 200 ms
    ASSERT_TRUE(ageMs.has_value());
    EXPECT_GE(*ageMs, 0.0);
}

} // namespace
} // namespace velmora::player
