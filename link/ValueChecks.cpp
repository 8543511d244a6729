/*
 * Tests the type of a value before its content, so one of the wrong type fails instead of being
 * converted.
 */
#include "link/ValueChecks.h"

#include "link/LinkProtocol.h"

#include <cmath>

namespace velmora::link
{

bool isValidIdentifier(const juce::var& value)
{
    if (! value.isString())
        return false;
    const auto length = value.toString().length(); // counts code points of the UTF-8 text
    return length > 0 && length <= kMaxIdentifierCodePoints;
}

bool isNumberInRange(const juce::var& value, double lo, double hi)
{
    // Needed because juce::var would also turn a boolean or a string into a double.
    if (! (value.isInt() || value.isInt64() || value.isDouble()))
        return false;
    const auto number = static_cast<double>(value);
    return std::isfinite(number) && lo <= number && number <= hi;
}

} // namespace velmora::link
