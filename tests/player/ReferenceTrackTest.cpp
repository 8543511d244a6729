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
    const ReferenceTrack track(sineClip(0.5, 1.05, 2));
    ASSERT_EQ(track.size(), 10u); // the last 50 ms make no window
    for (size_t i = 0; i < track.size(); ++i)
        EXPECT_NEAR(track.levelDb(i), 20.0 * std::log10(0.5 / std::sqrt(2.0)), 1e-3);
    EXPECT_TRUE(track.isActive(0));
}

TEST(ReferenceTrack, SilenceIsTheFloorAndNotActive)
{
    const ReferenceTrack silent(sineClip(0.0, 0.2));
    EXPECT_EQ(silent.levelDb(0), -120.0);
    EXPECT_FALSE(silent.isActive(0));

    const ReferenceTrack quiet(sineClip(std::sqrt(2.0) * std::pow(10.0, -50.5 / 20.0), 0.1));
    EXPECT_FALSE(quiet.isActive(0)); // the player's activity starts at -50 dBFS
}

} // namespace
} // namespace velmora::player
