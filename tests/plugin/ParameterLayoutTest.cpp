#include "measurement/MeasurementLifecycle.h"
#include "plugin/NumberText.h"
#include "plugin/SavedState.h"
#include "support/CommaLocale.h"
#include "support/ParameterHost.h"

#include <gtest/gtest.h>

#include <cmath>

namespace velmora::plugin
{
namespace
{
// The knobs' texts as a host shows them and reads what a singer types, through the parameter's
// own text functions, whatever the locale and C runtime.
void expectKnobTextsEverywhere()
{
    test::ParameterHost host;
    auto* gate = host.parameters.getParameter(parameterIds::gateDb);
    auto* path = host.parameters.getParameter(parameterIds::pathOffsetDb);
    EXPECT_EQ(gate->getCurrentValueAsText(), "-45.00");
    EXPECT_EQ(path->getCurrentValueAsText(), "0.00");
    EXPECT_EQ(path->getText(path->convertTo0to1(-0.01f), 0), "-0.01");
    EXPECT_EQ(gate->getText(gate->convertTo0to1(-50.5f), 4), "-50.");

    // Typed on any keyboard; in full-width mode a Chinese keyboard types "－４６", "５０，５",
    // "５０。５" (its full stop), full-width letters and the ideographic space.
    struct Typed { const char* text; float db; };
    for (const auto& typed : { Typed { "-50.5", -50.5f }, Typed { "-50,5", -50.5f }, Typed { " -50,5 dB ", -50.5f },
                               Typed { "-50.5dB", -50.5f }, Typed { "-33,33 dBFS", -33.33f }, Typed { "-30 db", -30.0f },
                               Typed { "-70", -70.0f }, Typed { "-99", -70.0f }, Typed { "－４６", -46.0f },
                               Typed { "－５０，５", -50.5f }, Typed { "－５０。５", -50.5f }, Typed { "－５０．２５", -50.25f },
                               Typed { "　－３３，３３　ｄＢＦＳ　", -33.33f }, Typed { "－３０ｄｂ", -30.0f },
                               Typed { "−40.5", -40.5f }, Typed { "－５０,5", -50.5f } })
        EXPECT_EQ(gate->convertFrom0to1(gate->getValueForText(juce::String::fromUTF8(typed.text))), typed.db) << typed.text;

    // What is no number leaves the knob where it is, in either width.
    host.set(parameterIds::gateDb, -52.25f);
    for (const char* garbage : { "", "loud", "1,000.5", "-50..5", "nan", "- 50", "-50 dBu", "0x10", "ｌｏｕｄ", "－５０。。５",
                                 "１，０００．５", "－　５０", "－５０ ｄＢｕ", "。", "，", "－", "四十五", "－５０、５" })
        EXPECT_EQ(gate->convertFrom0to1(gate->getValueForText(juce::String::fromUTF8(garbage))), -52.25f) << garbage;
}

TEST(ParameterLayout, KnobTextsUseADecimalPointAndReadEitherSeparator)
{
    expectKnobTextsEverywhere();
}

class ParameterLayoutUnderACommaLocale : public test::CommaLocale {};

TEST_F(ParameterLayoutUnderACommaLocale, KnobTextsUseADecimalPointAndReadEitherSeparator)
{
    expectKnobTextsEverywhere();
}

// A host that sends a normalised NaN (JUCE's clamp lets it through): the knob, the raw value the
// audio thread and the link worker read, the saved state and the settings watch keep the last
// finite value.
TEST(ParameterLayout, ANaNFromTheHostLeavesTheLastValue)
{
    test::ParameterHost host;
    for (const char* id : { parameterIds::gateDb, parameterIds::pathOffsetDb })
    {
        auto* parameter = host.parameters.getParameter(id);
        const float last = host.set(id, juce::String(id) == parameterIds::gateDb ? -47.5f : 1.5f);
        parameter->setValueNotifyingHost(std::numeric_limits<float>::quiet_NaN());
        EXPECT_EQ(parameter->convertFrom0to1(parameter->getValue()), last) << id;
        EXPECT_EQ(host.parameters.getRawParameterValue(id)->load(), last) << id;
    }

    const auto state = stateToSave(host.parameters);
    for (const auto* element : state->getChildWithTagNameIterator("PARAM"))
        EXPECT_TRUE(text::parseFiniteNumber(element->getStringAttribute("value").toStdString())) << element->toString();

    link::MeasurementSession measuring;
    measuring.setState(link::state::measuring, link::texts::measuring);
    measuring.gateDbAtStart = -47.5;
    measuring.pathOffsetDbAtStart = 1.5;
    EXPECT_EQ(measurement::watchFailure(measuring, *host.parameters.getRawParameterValue(parameterIds::gateDb),
                                        *host.parameters.getRawParameterValue(parameterIds::pathOffsetDb), 0),
              nullptr);
}

} // namespace
} // namespace velmora::plugin
