/*
 * Interpolates between neighbours in a sorted copy of the values.
 */
#include "measurement/Percentile.h"

#include <algorithm>

namespace velmora::measurement
{

double percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    // For four values and fraction 0.5, pos is 1.5: halfway between the second and third.
    const double pos = static_cast<double>(values.size() - 1) * fraction;
    const auto lo = static_cast<std::size_t>(pos);
    // At fraction 1, lo is already the last index, so hi must stop there too.
    const auto hi = std::min(lo + 1, values.size() - 1);
    return values[lo] + (values[hi] - values[lo]) * (pos - static_cast<double>(lo));
}

} // namespace velmora::measurement
