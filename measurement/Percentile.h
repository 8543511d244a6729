#pragma once

#include <vector>

namespace velmora::measurement
{

// The `fraction` (0..1) percentile of the values: linear interpolation between the sorted
// values (Hyndman and Fan's type 7, as spreadsheets compute it); 0 for an empty list. The
// measurement's median and spread, and every figure of the accuracy study, use it.
double percentile(std::vector<double> values, double fraction);

} // namespace velmora::measurement
