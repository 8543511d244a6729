#include "plugin/SavedState.h"

#include "plugin/NumberText.h"


namespace velmora::plugin
{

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
        if (parameter != nullptr && ! text::parseFiniteNumber(element->getStringAttribute("value").toStdString()))
            element->setAttribute("value", parameter->convertFrom0to1(parameter->getDefaultValue()));
    }
}

} // namespace velmora::plugin
