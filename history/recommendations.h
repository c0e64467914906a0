#pragma once
// The vendor's daily recommendations, kept and scored: each day's 胆 (digits
// expected in the draw) and 大底 (a list of numbers) of each lottery, and who
// gave them (提供者), as the daily file had them (online/ reads the file;
// the window hands the fields over). Kept in the history store by day; once
// that day's draw is stored a day's recommendation is no longer replaced.
//
// Scored against the draw of the same day (a draw's date, so a draw stored
// without one scores nothing):
//   胆码        each 胆 digit the draw shows is a hit; by chance a digit shows
//              in 271 of the 1,000 numbers (27.1 %).
//   大底（直选） the 大底 holds the number drawn; by chance as often as the
//              大底's share of the 1,000 numbers.
//   大底（组选） the 大底 holds an arrangement of it; by chance as often as the
//              share of the numbers an arrangement of which it holds.
// A provider's rate is set beside the chance of the same days: a 大底 of
// 500 numbers holds half the draws without knowing anything.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "history/draw.h"

namespace numsieve::history {

struct Recommendation {
  std::string day;  // "YYYY-MM-DD": the day it is for
  Lottery lottery = Lottery::fc3d;
  std::string provider;  // the name shown that day; may be empty
  std::string banker;    // the 胆 as written ("3 8", "胆：38")
  std::string base;      // the 大底 as written
  friend bool operator==(const Recommendation&, const Recommendation&) = default;
};

// The longest field kept (a 大底 of every number is some 4,000 bytes).
inline constexpr std::size_t kMostRecommendationBytes = 64 * 1024;

// The 胆 digits a text names: each digit 0-9 once, in the order written.
std::vector<int> banker_digits(std::string_view text);

enum class RecommendationKind { banker, base_direct, base_group };
inline constexpr RecommendationKind kRecommendationKinds[] = {
    RecommendationKind::banker, RecommendationKind::base_direct, RecommendationKind::base_group};
std::string_view kind_name(RecommendationKind k);  // "胆码", "大底（直选）", "大底（组选）"

// One day's recommendation and what its draw made of it.
struct DayScore {
  Recommendation recommendation;
  Draw draw;
  std::vector<int> digits;   // the 胆 digits
  int digits_shown = 0;      // of them, those the draw shows
  int base_numbers = 0;      // distinct numbers of the 大底
  int base_group_cover = 0;  // numbers 0..999 an arrangement of which the 大底 holds
  bool held_direct = false;  // the 大底 holds the number
  bool held_group = false;   // the 大底 holds an arrangement of it
};

// A provider's (or everyone's) record of one kind.
struct KindScore {
  std::string provider;
  bool everyone = false;  // every provider together
  RecommendationKind kind = RecommendationKind::banker;
  int days = 0;       // days with a recommendation of this kind and a draw
  int tries = 0;      // 胆 digits (胆码), days (大底)
  int hits = 0;       // digits shown, days held
  double chance = 0;  // the hits chance alone gives over the same tries
  double rate() const { return tries > 0 ? double(hits) / tries : 0; }
  double baseline() const { return tries > 0 ? chance / tries : 0; }
};

struct RecommendationScores {
  std::vector<DayScore> days;   // scored days, oldest first
  std::vector<KindScore> rows;  // by provider (in the order they first appear), then everyone
};

// The last `last_days` days of `recommendations` that have a draw of their
// day among `draws` (any order), scored.
RecommendationScores score_recommendations(std::span<const Recommendation> recommendations,
                                           std::span<const Draw> draws, int last_days);

inline constexpr int kDefaultScoreDays = 30;

}  // namespace numsieve::history
