#pragma once

#include <gtest/gtest.h>

#include <clocale>
#include <locale>

namespace velmora::test
{

// A test run under a locale that writes and reads decimal commas, as some hosts set for the
// whole process; the C locale comes back afterwards. scripts/setup.sh generates de_DE.UTF-8.
class CommaLocale : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr) << "de_DE.UTF-8 is missing: run scripts/setup.sh";
        std::locale::global(std::locale("de_DE.UTF-8"));
    }

    void TearDown() override
    {
        std::locale::global(std::locale::classic());
        std::setlocale(LC_ALL, "C");
    }
};

} // namespace velmora::test
