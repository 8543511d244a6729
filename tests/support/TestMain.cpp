#include "support/OwnNetwork.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <cstdlib>
#include <cstring>
#include <iostream>

// Every test program's main. Besides running the tests, it refuses what would look green and
// be nothing: a filter naming a test that did not run, and a skip in CI (CI=true), where each
// test must run. Outside CI a skip stays one, and ctest lists it as skipped (gtest's
// "[  SKIPPED ]", the tests' SKIP_REGULAR_EXPRESSION).
namespace
{
bool inCi()
{
    const char* ci = std::getenv("CI");
    return ci != nullptr && std::strcmp(ci, "true") == 0;
}

// The patterns of --gtest_filter that select tests (those before a '-').
juce::StringArray selectingPatterns()
{
    const juce::String filter(GTEST_FLAG_GET(filter).c_str());
    return juce::StringArray::fromTokens(filter.upToFirstOccurrenceOf("-", false, false), ":", {});
}

// Each selecting pattern of the filter must have run a test: a renamed or mistyped test that
// runs nothing is a failure, not a pass.
bool everyPatternRanATest(const ::testing::UnitTest& run)
{
    bool all = true;
    for (const auto& pattern : selectingPatterns())
    {
        bool ran = false;
        for (int s = 0; s < run.total_test_suite_count() && ! ran; ++s)
            for (int t = 0; t < run.GetTestSuite(s)->total_test_count() && ! ran; ++t)
            {
                const auto* test = run.GetTestSuite(s)->GetTestInfo(t);
                ran = test->should_run() && juce::String(test->test_suite_name() + std::string(".") + test->name()).matchesWildcard(pattern, false);
            }
        if (! ran)
            std::cout << "the filter names tests that did not run: no test matches \"" << pattern << "\"\n";
        all = all && ran;
    }
    return all;
}

// In CI every test must run: one that skips fails there, before its result is printed, so that
// neither gtest nor ctest shows it as skipped.
class SkipsFailInCi final : public ::testing::EmptyTestEventListener
{
    void OnTestEnd(const ::testing::TestInfo& test) override
    {
        if (test.result()->Skipped())
            ADD_FAILURE() << "skipped, which fails a run in CI (CI=true)";
    }
};

// JUCE takes a process without DISPLAY for one of ":0.0", whatever runs there: another
// program's virtual display, which can go away under a test and end it, or someone's desktop.
// Without a display of their own (scripts/with-wine.sh names one), the tests and the tools
// they start run with none, as they are meant to.
void stayOffOtherDisplays()
{
#ifdef __linux__
    if (const char* display = std::getenv("DISPLAY"); display == nullptr || *display == '\0')
        setenv("DISPLAY", ":none", 1);
#endif
}
} // namespace

// JUCE's message manager and its singletons exist for the whole run, as in a host.
int main(int argc, char** argv)
{
    stayOffOtherDisplays();
    velmora::test::enterOwnNetwork(); // before any thread
    ::testing::InitGoogleTest(&argc, argv);
    if (inCi())
        ::testing::UnitTest::GetInstance()->listeners().Append(new SkipsFailInCi); // ahead of the printer, which hears OnTestEnd last
    const juce::ScopedJuceInitialiser_GUI juce;
    const int result = RUN_ALL_TESTS();
    if (GTEST_FLAG_GET(list_tests))
        return result;
    return result == 0 && everyPatternRanATest(*::testing::UnitTest::GetInstance()) ? 0 : 1;
}
