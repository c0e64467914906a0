#pragma once
// The values of the history conditions, read against the draws before an
// issue (draw_facts.h). For each button of a history group: the numbers
// 0..999 that show its value. The rules, with their hand-worked examples,
// are those of the player's manual (docs/manual/history.html):
//
// - 重号 "0".."3": how many of the number's digits the last draw had, each
//   digit of the last draw counted once: the size of the two numbers'
//   digits in common as multisets (after 123, the number 111 has 1, 112 has
//   2; after 112, the number 121 has 3 and 111 has 2).
// - 重号定位 "0".."3": the positions where the number has the last draw's
//   digit in the same position.
// - 邻号 "0".."3": the positions whose digit is one above or one below some
//   digit of the last draw, 9 and 0 being neighbours (as 连号 reads them).
// - 斜连 "左斜", "右斜", "无斜连": 左斜 when some position has the last
//   draw's digit of that position less one, 右斜 when some has it plus one
//   (on the chart's columns 0..9: 0 has no left, 9 no right neighbour);
//   无斜连 when neither. A number may show both 左斜 and 右斜.
// - 和值升降, 跨度升降 "升", "平", "降": the number's 和值 (跨度) above, equal
//   to or below the last draw's.
// - 和值遗漏, 和尾遗漏, 跨度遗漏 "0", "1-4", "5-9", "10-19", "20-49", "50+": the
//   current 遗漏 of the number's 和值 (和尾, 跨度) lies in the range.
// - 热温冷比 "3:0:0" .. "0:0:3": of the number's three positions, how many
//   hold a digit that is 热, 温 and 冷 there (heat.h; 极冷 counts as 冷), by
//   the current 遗漏 of that digit in that position.
// - 近期直选, 近期组选 "1期" .. "100期": the number (直选), or any
//   arrangement of it (组选), was drawn in the last N draws.
//
// With no draw behind there is nothing to read: no number shows any value.

#include <array>
#include <bitset>
#include <cstdint>

#include "engine/draw_facts.h"
#include "panel/catalogue.h"

namespace numsieve::engine {

inline constexpr int kMaxHistoryValues = 10;  // 热温冷比 has the most buttons

struct HistoryValues {
  int count = 0;  // the group's buttons; shows[i] is the button first + i
  std::array<std::bitset<1000>, kMaxHistoryValues> shows{};
};

// The numbers showing each value of the history group `group` (any other
// group: count 0).
HistoryValues history_values(panel::GroupId group, const DrawFacts& facts);

// Whether every number shows exactly one value of the history group (all but
// 斜连, 近期直选 and 近期组选, whose values a number shows several of or none).
bool history_one_value(panel::GroupId group);

// Whether a checked value of the group removes the numbers that show it (近期
// 直选 and 近期组选) rather than keeping them (every other history group).
bool history_removes(panel::GroupId group);

// The numbers that pass `group` with the buttons of `checked` checked (bit i:
// the button first + i; at least one). With no draw behind, none.
std::bitset<1000> history_pass_set(panel::GroupId group, std::uint64_t checked,
                                   const DrawFacts& facts);

// The values of the history group `group` that `number` (0..999) shows
// against `facts`, bit i for the button first + i: the same as the sets of
// history_values say, worked out for the one number (a chart reads every
// draw so, a row at a time). 0 for any other group or number.
std::uint32_t shown_values(panel::GroupId group, int number, const DrawFacts& facts);

// Whether `number` shows the value of the history button `tag` against
// `facts`; false for any other tag or number.
bool shows_history_value(int tag, int number, const DrawFacts& facts);

}  // namespace numsieve::engine
