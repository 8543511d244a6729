#include "plugin/SavedState.h"

#include "plugin/NumberText.h"

#include <charconv>
#include <cmath>

namespace velmora::plugin
{

std::optional<double> parseFiniteNumber(const juce::String& text)
{
    auto digits = text.trim().toStdString();
    if (digits.size() > 1 && digits[0] == '+' && digits[1] != '-')
        digits.erase(0, 1); // from_chars takes no plus sign
    double value = 0.0;
    const auto* end = digits.data() + digits.size();
    const auto [stop, error] = std::from_chars(digits.data(), end, value);
    if (digits.empty() || error != std::errc() || stop != end || ! std::isfinite(value))
        return std::nullopt;
    return value;
}

std::unique_ptr<juce::XmlElement> stateToSave(juce::AudioProcessorValueTreeState& parameters)
{
    auto state = parameters.copyState().createXml();
    if (state == nullptr)
        return nullptr;
    for (auto* element : state->getChildWithTagNameIterator("PARAM"))
        if (const auto* value = parameters.getRawParameterValue(element->getStringAttribute("id")))
            element->setAttribute("value", juce::String(text::serialisedDouble(value->load())));
    return state;
}

void replaceNonFiniteValues(juce::XmlElement& state, juce::AudioProcessorValueTreeState& parameters)
{
    for (auto* element : state.getChildWithTagNameIterator("PARAM"))
    {
        auto* parameter = parameters.getParameter(element->getStringAttribute("id"));
        if (parameter != nullptr && ! parseFiniteNumber(element->getStringAttribute("value")))
            element->setAttribute("value", parameter->convertFrom0to1(parameter->getDefaultValue()));
    }
}

} // namespace velmora::plugin
