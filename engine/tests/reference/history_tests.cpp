/*
 * Decides one history condition for one number in two steps: history_captions works out which
 * button captions the number shows against the past draws, and test_history_group looks for a
 * checked button among them. The two meet only in caption text, so a string built here has to
 * match the catalogue's spelling to count. Draws come oldest first, so the newest is read from the
 * back and omissions are counted backwards from there.
 */
#include "reference/history_tests.h"

#include <algorithm>

#include "engine/digit_properties.h"
#include "panel/catalogue.h"

namespace numsieve::engine {
namespace {

using panel::GroupId;

std::string count_text(int n) { return value_text(n); }

// How many draws back, from the newest, a draw last had `has`; the number
// of draws when none had.
template <typename Has>
int omission(std::span<const int> past, Has has) {
  int k = 0;
  for (auto it = past.rbegin(); it != past.rend(); ++it, ++k)
    if (has(number_text(*it))) return k;
  // A value that never came is held to the history's length: with 12 draws it yields 12 and so
  // reads 10-19, not 50+.
  return int(past.size());
}

std::string omission_text(int k) {
  if (k == 0) return "0";
  if (k <= 4) return "1-4";
  if (k <= 9) return "5-9";
  if (k <= 19) return "10-19";
  if (k <= 49) return "20-49";
  return "50+";
}

// 升 / 平 / 降 of the number's value against the last draw's.
std::string trend_text(int mine, int last) {
  return mine > last ? "升" : mine == last ? "平" : "降";
}

bool neighbours(char x, char y) {
  // Adding 10 keeps the remainder from going negative and makes 0 and 9 neighbours: 0 against 9
  // gives 1, 9 against 0 gives 9. Equal digits give 0 and are not neighbours.
  const int d = (x - y + 10) % 10;
  return d == 1 || d == 9;
}

}  // namespace

std::vector<std::string> history_captions(GroupId group, std::string_view number,
                                          std::span<const int> past) {
  if (past.empty()) return {};
  const std::string last = number_text(past.back());
  switch (group) {
    case GroupId::repeat: {
      // Each digit of the last draw is matched once.
      std::string rest = last;
      int count = 0;
      for (char c : number)
        if (const auto at = rest.find(c); at != std::string::npos) {
          ++count;
          // Without the erase 112 against 123 would count 3, its second 1 matching the same digit
          // again; with it the count is 2.
          rest.erase(at, 1);
        }
      return {count_text(count)};
    }
    case GroupId::repeat_position: {
      int count = 0;
      for (int i = 0; i < 3; ++i) count += number[std::size_t(i)] == last[std::size_t(i)];
      return {count_text(count)};
    }
    case GroupId::neighbour: {
      int count = 0;
      // A digit counts once however many digits of the last draw it neighbours: against 200 the
      // number 112 gives 2, one for each 1.
      for (char x : number)
        count += std::any_of(last.begin(), last.end(), [&](char y) { return neighbours(x, y); });
      return {count_text(count)};
    }
    case GroupId::diagonal: {
      // Compared place by place and without wrapping, so 9 against 0 is no slant here. Both flags
      // can hold: 123 against 214 is left at 百位 (1, 2) and right at 十位 (2, 1).
      bool left = false, right = false;
      for (int i = 0; i < 3; ++i) {
        left = left || number[std::size_t(i)] + 1 == last[std::size_t(i)];
        right = right || number[std::size_t(i)] == last[std::size_t(i)] + 1;
      }
      std::vector<std::string> out;
      if (left) out.emplace_back("左斜");
      if (right) out.emplace_back("右斜");
      if (!left && !right) out.emplace_back("无斜连");
      return out;
    }
    case GroupId::sum_trend: return {trend_text(digit_sum(number), digit_sum(last))};
    case GroupId::span_trend: return {trend_text(span(number), span(last))};
    case GroupId::sum_omission:
      return {omission_text(
          omission(past, [&](const std::string& d) { return digit_sum(d) == digit_sum(number); }))};
    case GroupId::sum_tail_omission:
      return {omission_text(
          omission(past, [&](const std::string& d) { return sum_tail(d) == sum_tail(number); }))};
    case GroupId::span_omission:
      return {omission_text(
          omission(past, [&](const std::string& d) { return span(d) == span(number); }))};
    case GroupId::heat_ratio: {
      // A digit is 热 when missing in its position at most 9 draws (its odds:
      // 900 of 1,000 numbers lack it), 温 at most 18, else 冷.
      int hot = 0, warm = 0, cold = 0;
      for (std::size_t i = 0; i < 3; ++i) {
        const int k = omission(past, [&](const std::string& d) { return d[i] == number[i]; });
        if (k <= 9)
          ++hot;
        else if (k <= 18)
          ++warm;
        else
          ++cold;
      }
      return {count_text(hot) + ":" + count_text(warm) + ":" + count_text(cold)};
    }
    case GroupId::recent_direct:
    case GroupId::recent_group: {
      const bool as_group = group == GroupId::recent_group;
      std::vector<std::string> out;
      for (int n : {1, 3, 5, 10, 30, 100}) {
        bool drawn = false;
        // The windows nest: a number drawn only in the fourth newest draw shows 5期, 10期, 30期 and
        // 100期. The second bound keeps the index inside a short history.
        for (int back = 0; back < n && back < int(past.size()); ++back) {
          const std::string d = number_text(past[past.size() - 1 - std::size_t(back)]);
          drawn = drawn || (as_group ? sorted_form(d) == sorted_form(number) : d == number);
        }
        if (drawn) out.push_back(count_text(n) + "期");
      }
      return out;
    }
    default: return {};
  }
}

bool test_history_group(const panel::PanelState& s, GroupId group, std::string_view number) {
  const panel::ConditionGroup& g = panel::group(group);
  if (!s.any_checked(g)) return true;
  // Matters for the two removing groups: with no draw they show no caption, and the last line
  // would let the number pass.
  if (s.past.empty()) return false;
  const std::vector<std::string> shown = history_captions(group, number, s.past.numbers());
  bool shows_checked = false;
  for (int t = g.first; t <= g.last; ++t)
    if (s.is_checked(t) &&
        std::find(shown.begin(), shown.end(), panel::caption_of_tag(t)) != shown.end())
      shows_checked = true;
  const bool removes = group == GroupId::recent_direct || group == GroupId::recent_group;
  return removes ? !shows_checked : shows_checked;
}

}  // namespace numsieve::engine
