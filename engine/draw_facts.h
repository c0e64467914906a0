#pragma once
// What the history conditions read of the draws before the issue a panel is
// for: how many there are, the newest kRecentDraws of them, and the current
// 遗漏 of every value of the properties the 遗漏 and 热温冷 conditions look at.
// Made once from a list of draws, or kept up to date a draw at a time (the
// as-of backtest walks thousands of draws and adds one each step).
//
// 遗漏 is counted as the trend chart counts its 当前遗漏: the draws since the
// value last showed, 0 when the newest draw shows it, and the number of
// draws when it never did.

#include <array>
#include <cstdint>
#include <memory>
#include <span>

#include "panel/past_draws.h"

namespace numsieve::engine {

// The most draws the 近期 conditions look back (their largest button, 100期).
inline constexpr int kRecentDraws = 100;

// The properties whose values' 遗漏 are kept.
enum class OmissionSource : std::uint8_t { hundreds, tens, units, sum_tail, span, digit_sum };
inline constexpr int kOmissionSources = 6;

struct DrawFacts {
  int draws = 0;  // draws behind the issue, all of them

  int recent_count() const { return draws < kRecentDraws ? draws : kRecentDraws; }
  // The draw `back` draws before the newest (0: the newest), back < recent_count().
  int recent(int back) const {
    return ring_[std::size_t((head_ + kRecentDraws - back) % kRecentDraws)];
  }
  int last() const { return recent(0); }  // the newest draw; read only when draws > 0
  // By source, the value's current 遗漏 (digit, 和尾, 跨度 0..9; 和值 0..27).
  int omission_of(OmissionSource s, int value) const {
    const int seen = last_seen_[std::size_t(s)][std::size_t(value)];
    return seen == 0 ? draws : draws - seen;
  }

 private:
  friend void add_draw(DrawFacts& facts, int number);
  // The newest kRecentDraws in a ring (head_: the newest), and by source and
  // value the draw (counted from 1) that last showed it, 0 for none: adding
  // a draw touches seven entries, not every value.
  std::array<std::int16_t, kRecentDraws> ring_{};
  int head_ = kRecentDraws - 1;
  std::array<std::array<int, 28>, kOmissionSources> last_seen_{};
};

// The facts of `numbers` (0..999, oldest first; anything else is no draw).
DrawFacts draw_facts(std::span<const int> numbers);
// Adds the newest draw.
void add_draw(DrawFacts& facts, int number);

// The facts of a panel's draws, made once per list (the list is immutable
// and shared, so it is told by identity; the panel's copies ask for the same).
std::shared_ptr<const DrawFacts> facts_of(const panel::PastDraws& past);

}  // namespace numsieve::engine
