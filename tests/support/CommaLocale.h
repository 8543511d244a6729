#pragma once

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <locale>
#include <stdexcept>
#include <string>

namespace velmora::test
{

// A test run under a locale that writes and reads decimal commas, as some hosts set for the
// whole process: the C locale (printf and strtod follow it) and, where the C++ library has
// named locales, the C++ global locale (iostreams, and with them JUCE's number writer, follow
// that). The C locale comes back afterwards. scripts/setup.sh generates de_DE.UTF-8.
class CommaLocale : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const char* name : { "de_DE.UTF-8", "German_Germany.1252" }) // POSIX, Windows
            if (std::setlocale(LC_ALL, name) != nullptr)
            {
                localeName = name;
                break;
            }
        ASSERT_FALSE(localeName.empty()) << "no German locale: run scripts/setup.sh (it generates de_DE.UTF-8)";

        char printed[8];
        std::snprintf(printed, sizeof(printed), "%g", 2.5);
        ASSERT_STREQ(printed, "2,5") << "the C runtime should now write decimal commas";

        try
        {
            std::locale::global(std::locale(localeName));
            cppLocaleIsSet = true;
        }
        catch (const std::runtime_error&)
        {
            // MinGW's C++ library knows only the "C" locale.
        }
    }

    void TearDown() override
    {
        std::locale::global(std::locale::classic());
        std::setlocale(LC_ALL, "C");
    }

    std::string localeName;
    bool cppLocaleIsSet = false;
};

} // namespace velmora::test
