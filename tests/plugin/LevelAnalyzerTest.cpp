/*
 * Feeds generated signals into a LevelAnalyzer sample by sample and checks the frame that comes
 * out when a window is full: level, peak and whether it is voiced. feed is the common driver, and
 * oneWindow wraps it with a fresh analyzer, since an analyzer carries a partly filled window from
 * call to call. The voicing detector's correlation is also tested directly, against a plain
 * reference version that must agree to the last bit.
 */
#include "plugin/LevelAnalyzer.h"
#include "support/Signals.h"

#include <gtest/gtest.h>

#include <optional>

namespace velmora::plugin
{
namespace
{
// Low enough for the detector to run on the tones and noises used here, so the signal decides
// about voicing and not the gate.
constexpr double kOpenGate = -70.0;

struct Completed
{
    LevelFrame frame;
    int samplesTaken; // samples fed when the window completed
};

// Feeds up to `maxSamples` samples and returns the first completed window, if any.
std::optional<Completed> feed(LevelAnalyzer& analyzer, const std::function<float(int)>& left,
                              const std::function<float(int)>& right, int channels, double gateDb, int maxSamples)
{
    for (int i = 0; i < maxSamples; ++i)
    {
        LevelFrame frame;
        // A marker that no measurement would produce; it shows whether the analyzer touches the
        // time, which is left to the caller.
        frame.timeMs = -1.0;
        if (analyzer.processSample(left(i), right(i), channels, gateDb, frame))
            return Completed { frame, i + 1 };
    }
    return std::nullopt;
}

std::function<float(int)> silence() { return [](int) { return 0.0f; }; }

LevelFrame oneWindow(const std::function<float(int)>& left, const std::function<float(int)>& right,
                     int channels, double gateDb = kOpenGate)
{
    LevelAnalyzer analyzer;
    // 4800 samples are one window at 48 kHz, the rate an analyzer has before prepare is called.
    const auto done = feed(analyzer, left, right, channels, gateDb, 4800);
    EXPECT_TRUE(done.has_value());
    // A missing window has already failed the test above; the empty frame only keeps the optional
    // from being read without a value.
    return done ? done->frame : LevelFrame {};
}

struct SineCase
{
    const char* name;
    bool leftTone, rightTone;
    int channels;
    // A full-scale sine has a mean square of 0.5, or -3.0103 dB. Two channels are averaged in
    // power, so one silent channel halves that to 0.25, or -6.0206 dB. The peak is not averaged
    // and stays 1.0.
    double expectedDb;
};

class SineLevel : public ::testing::TestWithParam<SineCase> {};

TEST_P(SineLevel, FullScaleSineGivesItsRmsAndPeak)
{
    const auto& c = GetParam();
    const auto tone = test::sine(1000.0, 1.0);
    const auto frame = oneWindow(c.leftTone ? tone : silence(), c.rightTone ? tone : silence(), c.channels);
    EXPECT_NEAR(frame.rmsDb, c.expectedDb, 1e-4);
    EXPECT_NEAR(frame.peak, 1.0, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(LevelAnalyzer, SineLevel,
    ::testing::Values(SineCase { "stereo", true, true, 2, -3.0103 },
                      SineCase { "leftOnly", true, false, 2, -6.0206 },
                      SineCase { "rightOnly", false, true, 2, -6.0206 },
                      SineCase { "mono", true, true, 1, -3.0103 }),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(LevelAnalyzer, SilenceIsExactlyTheFloorAndUnvoiced)
{
    const auto frame = oneWindow(silence(), silence(), 2);
    EXPECT_EQ(frame.rmsDb, -120.0);
    EXPECT_EQ(frame.peak, 0.0);
    EXPECT_FALSE(frame.voiced);
}

TEST(LevelAnalyzer, WindowCompletesOnItsLastSampleAndLeavesTheTimeAlone)
{
    LevelAnalyzer analyzer;
    // The limit is well above one window, so a window that ends late shows up as a wrong count.
    const auto done = feed(analyzer, silence(), silence(), 2, kOpenGate, 10000);
    ASSERT_TRUE(done);
    EXPECT_EQ(done->samplesTaken, 4800);
    EXPECT_EQ(done->frame.timeMs, -1.0);
}

struct RateCase
{
    double sampleRate;
    int windowLength;
};

class WindowLength : public ::testing::TestWithParam<RateCase> {};

TEST_P(WindowLength, IsATenthOfASecondRounded)
{
    LevelAnalyzer analyzer;
    analyzer.prepare(GetParam().sampleRate);
    const auto done = feed(analyzer, silence(), silence(), 1, kOpenGate, 10000);
    ASSERT_TRUE(done);
    EXPECT_EQ(done->samplesTaken, GetParam().windowLength);
}

// 11025 Hz gives 1102.5 samples, rounded up to 1103. At 1 Hz a tenth of a second would round to 0;
// a window has at least one sample.
INSTANTIATE_TEST_SUITE_P(LevelAnalyzer, WindowLength,
    ::testing::Values(RateCase { 44100.0, 4410 }, RateCase { 48000.0, 4800 }, RateCase { 11025.0, 1103 },
                      RateCase { 96000.0, 9600 }, RateCase { 1.0, 1 }));

TEST(LevelAnalyzer, SteadyToneIsVoicedAndNoiseOfTheSameLevelIsNot)
{
    const double amplitude = test::sineAmplitudeForDb(-20.0);
    const auto tone = oneWindow(test::sine(200.0, amplitude), test::sine(200.0, amplitude), 2);
    EXPECT_NEAR(tone.rmsDb, -20.0, 0.01);
    EXPECT_TRUE(tone.voiced);

    // Uniform noise of amplitude a has an RMS of a / sqrt(3).
    const double noiseAmplitude = std::pow(10.0, -20.0 / 20.0) * std::sqrt(3.0);
    const auto noise = oneWindow(test::whiteNoise(noiseAmplitude, 1), test::whiteNoise(noiseAmplitude, 2), 2);
    // Random samples only approach the theoretical RMS, hence a wider tolerance than for the tone.
    EXPECT_NEAR(noise.rmsDb, -20.0, 0.3);
    EXPECT_FALSE(noise.voiced);
}

TEST(LevelAnalyzer, DetectorRunsOnlyFromTheGateUp)
{
    const auto tone = test::sine(200.0, test::sineAmplitudeForDb(-30.0));
    const double level = oneWindow(tone, tone, 2).rmsDb;

    EXPECT_TRUE(oneWindow(tone, tone, 2, level).voiced);
    // The level is negative, so the next double towards zero is the smallest possible step up. A
    // gate equal to the level lets the detector run; one step higher shuts it off.
    EXPECT_FALSE(oneWindow(tone, tone, 2, std::nextafter(level, 0.0)).voiced);
}

TEST(LevelAnalyzer, DetectorReadsTheLouderChannel)
{
    const auto quietNoise = test::whiteNoise(0.05, 3);
    const auto loudTone = test::sine(200.0, 0.5);
    EXPECT_TRUE(oneWindow(quietNoise, loudTone, 2).voiced);  // right louder: the tone

    const auto loudNoise = test::whiteNoise(0.9, 4);
    const auto quietTone = test::sine(200.0, 0.05);
    EXPECT_FALSE(oneWindow(loudNoise, quietTone, 2).voiced); // left louder: the noise
}

TEST(LevelAnalyzer, MonoReadsOnlyTheFirstChannel)
{
    // With one channel in use the second argument is the first channel again.
    const auto tone = test::sine(200.0, 0.5);
    const auto frame = oneWindow(tone, tone, 1);
    EXPECT_TRUE(frame.voiced);
    EXPECT_NEAR(frame.rmsDb, 20.0 * std::log10(0.5 / std::sqrt(2.0)), 1e-3);
}

TEST(LevelAnalyzer, NonFiniteSamplesCountAsZero)
{
    const auto withNaN = [](int i) {
        if (i == 100)
            return std::numeric_limits<float>::quiet_NaN();
        if (i == 200)
            return std::numeric_limits<float>::infinity();
        return 0.5f;
    };
    const auto frame = oneWindow(withNaN, withNaN, 2);
    // The two bad samples add no power but still count in the length, which gives about -6.0224
    // dB. Leaving them out of the count would give -6.0206, far outside the tolerance.
    EXPECT_NEAR(frame.rmsDb, 10.0 * std::log10(0.25 * 4798.0 / 4800.0), 1e-9);
    EXPECT_FLOAT_EQ(static_cast<float>(frame.peak), 0.5f);
}

TEST(LevelAnalyzer, PrepareDiscardsTheWindowInProgress)
{
    LevelAnalyzer analyzer;
    const auto loud = test::sine(1000.0, 1.0);
    EXPECT_FALSE(feed(analyzer, loud, loud, 2, kOpenGate, 2000));

    analyzer.prepare(48000.0);
    // Had the 2000 loud samples been kept, the window would end after 2800 more and its level
    // would be far above the floor.
    const auto done = feed(analyzer, silence(), silence(), 2, kOpenGate, 10000);
    ASSERT_TRUE(done);
    EXPECT_EQ(done->samplesTaken, 4800);
    EXPECT_EQ(done->frame.rmsDb, -120.0);
}

// The detector as first written: one lag at a time, three running sums. The faster detector
// must give exactly the same result.
double correlationOneLagAtATime(std::vector<float> x)
{
    const int m = static_cast<int>(x.size());
    double sum = 0.0;
    for (const float v : x)
        sum += v;
    // The max avoids a division by zero for an empty window.
    const auto mean = static_cast<float>(sum / std::max(m, 1));
    for (auto& v : x)
        v -= mean;
    // Replaces each sample by its difference from the one before. Going from the end backwards
    // keeps the predecessor unchanged until it has been used.
    for (int i = m - 1; i >= 1; --i)
        x[static_cast<size_t>(i)] -= x[static_cast<size_t>(i - 1)];
    if (m > 0)
        x[0] = 0.0f;

    double best = 0.0;
    // At 8000 Hz, lags 16 to 133 are pitches from 500 down to about 60 Hz. A lag must also stay
    // below half the window.
    for (int lag = 16; lag <= 133 && lag < m / 2; ++lag)
    {
        double num = 0.0, e1 = 0.0, e2 = 0.0;
        for (int i = lag; i < m; i += 2)
        {
            const float a = x[static_cast<size_t>(i)], b = x[static_cast<size_t>(i - lag)];
            // The product is formed in float and summed in double. The exact comparison below
            // depends on such details, so a change of type or order here can break it.
            num += a * b;
            e1 += a * a;
            e2 += b * b;
        }
        // Near silence is skipped, which avoids dividing by zero. As best starts at 0, negative
        // correlations also give 0.
        if (e1 * e2 > 1e-16)
            best = std::max(best, num / std::sqrt(e1 * e2));
    }
    return best;
}

TEST(PeriodicCorrelation, IsExactlyTheOneLagAtATimeResult)
{
    juce::Random random(11);
    // The counts sit around the limits of the lag range: 33 samples allow no lag, 34 allow only
    // lag 16, and 268 is the first length that reaches lag 133.
    for (const int count : { 0, 33, 34, 35, 100, 267, 268, 269, 270, 271, 799, 800, 801, 802 })
        for (int trial = 0; trial < 20; ++trial)
        {
            std::vector<float> window(static_cast<size_t>(count));
            const double f0 = 60.0 + 440.0 * random.nextDouble();
            // Even trials are a tone with some noise, odd ones noise alone, so strong and weak
            // correlations are both compared.
            for (size_t i = 0; i < window.size(); ++i)
                window[i] = static_cast<float>(trial % 2 == 0 ? std::sin(2.0 * juce::MathConstants<double>::pi * f0 * static_cast<double>(i) / 8000.0) + 0.3 * (random.nextDouble() - 0.5)
                                                               : random.nextDouble() - 0.5);
            // The detector takes a writable pointer, so it works on a copy and the reference
            // starts from the untouched window.
            auto work = window;
            EXPECT_EQ(bestPeriodicCorrelation(work.data(), count), correlationOneLagAtATime(window)) << count << " " << trial;
        }
}

TEST(PeriodicCorrelation, ShortWindowsEvaluateNoLag)
{
    // Half of 33 is 16 in integers, and the shortest lag, 16, is not below it. The samples are not
    // silent, so the 0 comes from the empty lag range.
    std::array<float, 33> x {};
    for (size_t i = 0; i < x.size(); ++i)
        x[i] = static_cast<float>(std::sin(static_cast<double>(i)));
    EXPECT_EQ(bestPeriodicCorrelation(x.data(), static_cast<int>(x.size())), 0.0);
}

} // namespace
} // namespace velmora::plugin
