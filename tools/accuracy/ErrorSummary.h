#pragma once

#include "AccuracyStudy.h"

#include <functional>
#include <map>

namespace velmora::accuracy
{

// The errors of a group of measurements, and its failures by code.
struct ErrorSummary
{
    int songs = 0;
    std::vector<double> errorsDb;               // signed, of the complete measurements
    std::map<juce::String, int> failuresByCode; // of the others

    int failed() const { return songs - static_cast<int>(errorsDb.size()); }
    double medianDb() const;             // signed: the bias
    double absolutePercentileDb(double share) const; // of |error|, interpolated as the measurement's
    double worstDb() const { return absolutePercentileDb(1.0); }
    double shareWithin(double db) const; // of the complete measurements
};

using SongFilter = std::function<bool(const SongPlan&)>;

// The measurements at setting `setting` of the songs that `filter` accepts.
ErrorSummary summarise(const std::vector<SongOutcome>& outcomes, std::size_t setting, const SongFilter& filter = {});

} // namespace velmora::accuracy
