#pragma once
// The recommendations in the store's file (table recommendations,
// history/store_schema.h), every value read checked. For the store's own
// files in history/.

#include <filesystem>
#include <optional>
#include <span>
#include <vector>

#include "common/result.h"
#include "history/recommendations.h"
#include "history/store_connection.h"

namespace numsieve::history {

// The recommendations of `lottery`, by day.
Result<std::vector<Recommendation>> read_recommendations(StoreConnection& h,
                                                         const std::filesystem::path& path,
                                                         Lottery lottery);

// Inside a transaction: stores each, replacing the one of its day and
// lottery unless that day's draw is stored already (then the day is
// settled and kept as it was). Gives back how many were written.
Result<int> write_recommendations(StoreConnection& h, const std::filesystem::path& path,
                                  std::span<const Recommendation> recommendations);

// The first recommendation out of range, worded; nullopt when none is.
std::optional<Error> unfit_recommendations(StoreConnection& h, const std::filesystem::path& path);

}  // namespace numsieve::history
