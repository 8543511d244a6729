/*
 * Gathers the outcomes of one setting into a list of signed errors and a tally of failure codes,
 * then reads statistics off that list. Songs that did not complete add to the count and the tally
 * but not to the statistics.
 */
#include "ErrorSummary.h"

#include "measurement/Percentile.h"

#include <algorithm>
#include <cmath>

namespace velmora::accuracy
{

double ErrorSummary::medianDb() const
{
    return measurement::percentile(errorsDb, 0.5);
}

double ErrorSummary::absolutePercentileDb(double share) const
{
    if (errorsDb.empty())
        return 0.0;
    std::vector<double> sizes;
    for (const double e : errorsDb)
        sizes.push_back(std::abs(e));
    return measurement::percentile(std::move(sizes), share);
}

double ErrorSummary::shareWithin(double db) const
{
    if (errorsDb.empty())
        return 0.0;
    // The early return above keeps an empty group from dividing 0 by 0, which would give NaN.
    const auto within = std::count_if(errorsDb.begin(), errorsDb.end(), [db](double e) { return std::abs(e) <= db; });
    return static_cast<double>(within) / static_cast<double>(errorsDb.size());
}

ErrorSummary summarise(const std::vector<SongOutcome>& outcomes, std::size_t setting, const SongFilter& filter)
{
    ErrorSummary summary;
    for (const auto& song : outcomes)
    {
        // An empty filter accepts every song.
        if (filter && ! filter(song.plan))
            continue;
        ++summary.songs;
        // The index is unchecked, so `setting` must be valid for each accepted song.
        const auto& outcome = song.bySetting[setting];
        if (outcome.complete)
            summary.errorsDb.push_back(outcome.errorDb());
        else
            ++summary.failuresByCode[outcome.code];
    }
    return summary;
}

} // namespace velmora::accuracy
