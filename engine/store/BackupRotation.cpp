/*
 * Turns a list of backup times into keep flags. The indices of past backups are sorted newest
 * first, and every tier walks that one order. Flags are only ever set, so the tiers overlap: one
 * backup can satisfy several.
 */
#include "engine/store/BackupRotation.h"

#include <algorithm>

namespace engine {

std::vector<bool> BackupRotation::Keep(const std::vector<SystemTimePoint>& made, SystemTimePoint now) const {
    std::vector<bool> keep(made.size(), false);
    std::vector<std::size_t> newestFirst;
    for (std::size_t i = 0; i < made.size(); ++i) {
        if (made[i] > now) keep[i] = true;
        else newestFirst.push_back(i);
    }
    std::stable_sort(newestFirst.begin(), newestFirst.end(),
                     [&](std::size_t a, std::size_t b) { return made[a] > made[b]; });

    // A negative `recent` counts as 0; cast directly to std::size_t it would become huge and keep
    // everything.
    for (std::size_t n = 0; n < newestFirst.size() && n < static_cast<std::size_t>(std::max(recent, 0)); ++n)
        keep[newestFirst[n]] = true;

    // Walking newest first, the first backup met in a bucket is that bucket's newest.
    auto keepNewestPer = [&](auto bucketOf, int buckets) {
        int seen = 0;
        bool any = false;
        decltype(bucketOf(now)) last{};
        for (std::size_t i : newestFirst) {
            const auto bucket = bucketOf(made[i]);
            if (any && bucket == last) continue;
            // With `buckets` 2 and hourly backups at 10:50, 10:10, 9:30 and 7:05, this keeps 10:50
            // and 9:30 and stops at 7:05.
            if (seen >= buckets) break;
            any = true;
            last = bucket;
            ++seen;
            keep[i] = true;
        }
    };
    keepNewestPer([](SystemTimePoint t) { return std::chrono::floor<std::chrono::hours>(t); }, hourly);
    keepNewestPer([](SystemTimePoint t) { return std::chrono::floor<std::chrono::days>(t); }, daily);
    return keep;
}

}  // namespace engine
