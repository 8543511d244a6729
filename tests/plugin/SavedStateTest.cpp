#include "plugin/SavedState.h"

#include <gtest/gtest.h>

namespace velmora::plugin
{
namespace
{

TEST(SavedState, ReadsOnlyWholeFiniteNumbers)
{
    struct Case { const char* text; std::optional<double> value; };
    const Case cases[] = { { "-52.37000274658203", -52.37000274658203 }, { "0", 0.0 }, { " 3.5 ", 3.5 }, { "+3", 3.0 },
                           { "1e1", 10.0 }, { "-1E400", std::nullopt }, { "nan", std::nullopt }, { "NaN", std::nullopt },
                           { "inf", std::nullopt }, { "-inf", std::nullopt }, { "", std::nullopt }, { "   ", std::nullopt },
                           { "loud", std::nullopt }, { "3 dB", std::nullopt }, { "3,5", std::nullopt }, { "+-3", std::nullopt },
                           { "0x10", std::nullopt } };
    for (const auto& c : cases)
        EXPECT_EQ(parseFiniteNumber(c.text), c.value) << '"' << c.text << '"';
}

} // namespace
} // namespace velmora::plugin
