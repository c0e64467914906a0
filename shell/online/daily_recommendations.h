#pragma once
// The daily file's recommendations kept in the history store and scored:
// what joins today's information (online/) and the store (history/), which
// know nothing of each other. Runs on the daily check's worker, after each
// check: the stored daily file (the one of the first start, then each day's
// as it comes) gives one recommendation per lottery, kept by its own date
// (history::HistoryStore::keep_recommendations), and the scores of both
// lotteries come back as the lines the page " 今日信息 " shows.

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"
#include "history/recommendations.h"
#include "online/daily_file.h"

namespace numsieve::shell {

// The recommendations of a daily file's record, one per lottery: the day is
// its 排3日期 / F3D日期 (a date that does not read gives none), the provider
// the name the page shows that day (online::choose_recommender with the
// day of the month; one or two names: the field as written), and a lottery
// that recommends nothing gives none.
std::vector<history::Recommendation> recommendations_of(const online::DailyRecord& record);

struct KeptRecommendations {
  int written = 0;  // recommendations written to the store
  std::array<std::string, 2>
      lines;  // the scores of 福彩3D and 排列3 (history::recommendations_line)
};

// Reads the daily file at `daily_file` (with `password`), keeps its
// recommendations in the store at `store` (created when missing) and
// scores the last `last_days` days of both lotteries. A daily file that
// cannot be read keeps nothing; the scores come all the same. With nothing
// to keep and no store, no store is made and the lines are empty.
Result<KeptRecommendations> keep_daily_recommendations(const std::filesystem::path& daily_file,
                                                       std::string_view password,
                                                       const std::filesystem::path& store,
                                                       int last_days = history::kDefaultScoreDays);

}  // namespace numsieve::shell
