#pragma once

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <cstdlib>
#include <string>

namespace velmora::test
{

// A folder of the running test's own, made new under the system's temporary folder and removed
// with everything in it when the test ends: tests run at once, or a run after a killed one, never
// share a path.
class TestFolder
{
public:
    TestFolder()
    {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        auto name = juce::String("velmora-") + (test != nullptr ? juce::String(test->test_suite_name()) + "." + test->name() : "test");
        name = name.retainCharacters("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.-_").substring(0, 80);
        auto path = juce::File::getSpecialLocation(juce::File::tempDirectory).getChildFile(name + "-XXXXXX").getFullPathName().toStdString();
        if (mkdtemp(path.data()) != nullptr)
            folder = juce::File(path);
        else
            ADD_FAILURE() << "cannot make a folder " << path;
    }
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;
    ~TestFolder() { folder.deleteRecursively(); }

    const juce::File& file() const { return folder; }
    juce::File operator/(const juce::String& child) const { return folder.getChildFile(child); }

private:
    juce::File folder;
};

} // namespace velmora::test
