#include "accuracy/AccuracyStudy.h"
#include "accuracy/ErrorSummary.h"
#include "accuracy/TrueGain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

namespace velmora::accuracy
{
namespace
{

TEST(SongPlan, DrawsEachSongFromItsSeedWithinTheStudysRanges)
{
    for (std::uint64_t seed = 1; seed <= 100; ++seed)
    {
        const auto plan = planSong(seed, kSongSeconds);
        SCOPED_TRACE(seed);
        const auto again = planSong(seed, kSongSeconds);
        EXPECT_EQ(again.levelOffsetDb, plan.levelOffsetDb);
        EXPECT_EQ(again.singer.back().onSeconds, plan.singer.back().onSeconds);

        EXPECT_NE(plan.originalVoice, plan.singerVoice);
        EXPECT_LE(std::abs(plan.levelOffsetDb), 12.0);
        EXPECT_TRUE(plan.latencyMs >= 0.0 && plan.latencyMs <= 400.0);
        EXPECT_TRUE(plan.noiseDbfs == -70.0 || plan.noiseDbfs == -50.0);
        EXPECT_LT(plan.original.back().offSeconds, kSongSeconds);

        // The singer's notes are the original's of the phrases sung, each within the jitter and
        // at most a semitone off, with a breath before each phrase.
        auto sung = plan.singer.begin();
        for (const auto& note : plan.original)
        {
            if (plan.phraseSkipped[static_cast<std::size_t>(note.phrase)])
                continue;
            ASSERT_NE(sung, plan.singer.end());
            EXPECT_EQ(sung->phrase, note.phrase);
            EXPECT_LE(std::abs(sung->onSeconds - note.onSeconds), plan.jitterMs / 1000.0 + 1e-9);
            EXPECT_LE(std::abs(sung->key - note.key), 1);
            ++sung;
        }
        EXPECT_EQ(sung, plan.singer.end());
        EXPECT_EQ(static_cast<int>(plan.breaths.size()), plan.phraseCount - plan.skippedPhrases());
    }
}

// Notes of 0.5 s, every second from `firstSecond`, in phrases of two.
std::vector<SungNote> notesFrom(double firstSecond, int count)
{
    std::vector<SungNote> notes;
    for (int n = 0; n < count; ++n)
        notes.push_back({ firstSecond + n, firstSecond + n + 0.5, 60, 100, n / 2 });
    return notes;
}

void fill(std::vector<float>& samples, const SungNote& note, float value)
{
    for (auto i = static_cast<std::size_t>(note.onSeconds * 48000.0); i < static_cast<std::size_t>(note.offSeconds * 48000.0); ++i)
        samples[i] = value;
}

TEST(TrueGain, IsTheSingersLevelOverTheOriginalsOnTheNotesBothSang)
{
    SongPlan plan;
    plan.original = notesFrom(1.0, 6);
    plan.phraseSkipped = { false, true, false };
    for (const auto& note : notesFrom(1.03, 6))
        if (note.phrase != 1)
            plan.singer.push_back(note);

    std::vector<float> original(48000 * 8, 0.0f), singer(48000 * 8, 0.0f);
    for (const auto& note : plan.original)
        fill(original, note, note.phrase == 1 ? 0.4f : 0.1f); // the phrase the singer skipped, loud
    for (const auto& note : plan.singer)
        fill(singer, note, note.phrase == 0 ? 0.2f : 0.4f);
    std::fill(singer.begin() + 48000 * 7, singer.end(), 0.9f); // a tail after the last note

    EXPECT_NEAR(trueGainDb(plan, original, singer, 0.0, 8.0), 20.0 * std::log10(std::sqrt((0.04 + 0.16) / 2.0) / 0.1), 1e-3);
    EXPECT_NEAR(trueGainDb(plan, original, singer, 4.5, 8.0), 20.0 * std::log10(0.4 / 0.1), 1e-3); // the last phrase alone
}

// A figure of the study as docs/accuracy.md publishes it, in bold after `lead` ("...within 2.03 dB**").
std::optional<double> publishedDb(const juce::String& report, const juce::String& lead)
{
    if (! report.contains(lead))
        return std::nullopt;
    const auto figure = report.fromFirstOccurrenceOf(lead, false, false).upToFirstOccurrenceOf(" dB**", false, false);
    return figure.containsOnly("0123456789.") && figure.isNotEmpty() ? std::optional<double>(figure.getDoubleValue()) : std::nullopt;
}

// The offline path as the study measured it, against the figures docs/accuracy.md publishes for
// the default settings: the 90th percentile of the errors' sizes, computed as the study
// computes it, and the worst.
TEST(AccuracyStudy, TheFirstSongsStayWithinTheBoundsTheStudyReports)
{
    const auto report = juce::File(VELMORA_SOURCE_DIR).getChildFile("docs/accuracy.md").loadFileAsString();
    const auto ninetiethPercentileDb = publishedDb(report, "**90 % of the measurements are within ");
    const auto worstDb = publishedDb(report, "the worst is off by **");
    ASSERT_TRUE(ninetiethPercentileDb && worstDb) << "docs/accuracy.md no longer states its 90th percentile and its worst";

    VoiceRenderer renderer(generalMidiSoundfont());
    const auto settings = studySettings();
    ErrorSummary summary;
    for (std::uint64_t seed = 1; seed <= 6; ++seed)
    {
        const auto outcome = measureSong(seed, renderer, { settings.front() }).bySetting.front();
        ASSERT_TRUE(outcome.complete) << "seed " << seed << ": " << outcome.code;
        summary.errorsDb.push_back(outcome.errorDb());
    }
    EXPECT_LE(summary.worstDb(), *worstDb);
    EXPECT_LE(summary.absolutePercentileDb(0.9), *ninetiethPercentileDb);
}

} // namespace
} // namespace velmora::accuracy
