/*
 * Works out which of the numbers 0..999 show each button of a history group, by two routes that
 * have to agree. history_values combines precomputed sets into one set per button, and
 * history_pass_set unites the checked ones or, for the recent groups, takes the complement of what
 * was drawn. shown_values applies the same rules to a single number with plain arithmetic and
 * returns button bits. The routes share omission_range, heat_of, kRecentSpans and arrangements,
 * but the repeat, neighbour, diagonal, trend and ratio rules are written out in both, so a change
 * to one needs the same change in the other.
 */
#include "engine/history_values.h"

#include <algorithm>

#include "engine/heat.h"

namespace numsieve::engine {
namespace {

using panel::GroupId;
using Numbers = std::bitset<1000>;

// Sets of numbers the rules are made of, computed once.
struct Tables {
  std::array<std::array<Numbers, 10>, 3> position;  // digit d in position p (百, 十, 个)
  std::array<std::array<Numbers, 10>, 4> at_least;  // at least k digits d (k = 1..3)
  std::array<Numbers, 28> sum;
  std::array<Numbers, 10> sum_tail;
  std::array<Numbers, 10> span;
};

const Tables& tables() {
  // A function-local static is initialised once even when several threads arrive together, and the
  // tables are handed out as const, so later calls read them without a lock.
  static const Tables made = [] {
    Tables t;
    for (int v = 0; v < 1000; ++v) {
      const int d[3] = {v / 100, v / 10 % 10, v % 10};
      std::array<int, 10> count{};
      for (int p = 0; p < 3; ++p) {
        t.position[std::size_t(p)][std::size_t(d[p])].set(std::size_t(v));
        ++count[std::size_t(d[p])];
      }
      // A digit that occurs c times is entered under k = 1..c, so the sets nest: 112 goes into
      // at_least[1][1], at_least[2][1] and at_least[1][2]. Row 0 stays empty.
      for (int digit = 0; digit < 10; ++digit)
        for (int k = 1; k <= count[std::size_t(digit)]; ++k)
          t.at_least[std::size_t(k)][std::size_t(digit)].set(std::size_t(v));
      const int sum = d[0] + d[1] + d[2];
      t.sum[std::size_t(sum)].set(std::size_t(v));
      t.sum_tail[std::size_t(sum % 10)].set(std::size_t(v));
      t.span[std::size_t(std::max({d[0], d[1], d[2]}) - std::min({d[0], d[1], d[2]}))].set(
          std::size_t(v));
    }
    return t;
  }();
  return made;
}

// From three sets, the numbers in exactly 0, 1, 2 and 3 of them.
std::array<Numbers, 4> exact_counts(const Numbers& a, const Numbers& b, const Numbers& c) {
  // The four results are disjoint and together cover all 1,000 numbers, which is what gives a
  // number exactly one value in the groups built on them. `two` means at least two here, hence the
  // subtraction of `all` below.
  const Numbers any = a | b | c;
  const Numbers all = a & b & c;
  const Numbers two = (a & b) | (a & c) | (b & c);
  return {~any, any & ~two, two & ~all, all};
}

std::array<int, 3> digits_of_number(int n) { return {n / 100, n / 10 % 10, n % 10}; }

// 重号: each digit of the last draw matches once, so a digit the last draw
// holds m times counts the numbers with at least 1, .., m of it.
void repeat(HistoryValues& out, int last) {
  const Tables& t = tables();
  std::array<int, 10> count{};
  std::array<const Numbers*, 3> terms{};
  std::size_t i = 0;
  // The running count picks the k of the set. After 112 the terms are at least one 1, at least two
  // 1s and at least one 2. The number 111 lies in the first two and so counts 2, while 121 lies in
  // all three and counts 3.
  for (int d : digits_of_number(last))
    terms[i++] = &t.at_least[std::size_t(++count[std::size_t(d)])][std::size_t(d)];
  const auto c = exact_counts(*terms[0], *terms[1], *terms[2]);
  // exact_counts returns the sets in the order 0, 1, 2, 3, which is the button order, so the index
  // needs no mapping.
  std::copy(c.begin(), c.end(), out.shows.begin());
}

void repeat_position(HistoryValues& out, int last) {
  const Tables& t = tables();
  const auto d = digits_of_number(last);
  const auto c = exact_counts(t.position[0][std::size_t(d[0])], t.position[1][std::size_t(d[1])],
                              t.position[2][std::size_t(d[2])]);
  std::copy(c.begin(), c.end(), out.shows.begin());
}

void neighbour(HistoryValues& out, int last) {
  const Tables& t = tables();
  unsigned near = 0;  // digits one above or below a digit of the last draw, 9 next to 0
  // Adding 9 modulo 10 steps one down without going negative. A last digit 0 sets bits 1 and 9,
  // and a last digit 9 sets bits 0 and 8.
  for (int d : digits_of_number(last)) near |= (1u << ((d + 1) % 10)) | (1u << ((d + 9) % 10));
  std::array<Numbers, 3> in_position;
  for (std::size_t p = 0; p < 3; ++p)
    for (int d = 0; d < 10; ++d)
      if (near >> d & 1u) in_position[p] |= t.position[p][std::size_t(d)];
  const auto c = exact_counts(in_position[0], in_position[1], in_position[2]);
  std::copy(c.begin(), c.end(), out.shows.begin());
}

void diagonal(HistoryValues& out, int last) {
  const Tables& t = tables();
  const auto d = digits_of_number(last);
  // The two sets may overlap: after 123 the number 034 is in both, by 0 = 1 - 1 in the first
  // position and 3 = 2 + 1 in the second.
  for (std::size_t p = 0; p < 3; ++p) {
    // The bounds keep the index inside 0..9 and also keep 0 and 9 from being neighbours here,
    // unlike in neighbour().
    if (d[p] > 0) out.shows[0] |= t.position[p][std::size_t(d[p] - 1)];  // 左斜
    if (d[p] < 9) out.shows[1] |= t.position[p][std::size_t(d[p] + 1)];  // 右斜
  }
  // Has to follow the loop, since it is the complement of both finished sets.
  out.shows[2] = ~(out.shows[0] | out.shows[1]);
}

// 升 / 平 / 降 of a property with the values `by_value` against the last draw's value.
template <std::size_t N>
void trend(HistoryValues& out, const std::array<Numbers, N>& by_value, int last_value) {
  // The array index is the property's value, so N also sets its range. With a last digit sum of
  // 10, sums 11..27 go to button 0, sum 10 to button 1 and sums 0..9 to button 2.
  for (int v = 0; v < int(N); ++v)
    out.shows[v > last_value ? 0 : v == last_value ? 1 : 2] |= by_value[std::size_t(v)];
}

// The result is the button index, so these limits must stay in step with the captions of the three
// omission groups.
int omission_range(int omission) {
  if (omission == 0) return 0;
  if (omission <= 4) return 1;
  if (omission <= 9) return 2;
  if (omission <= 19) return 3;
  if (omission <= 49) return 4;
  return 5;
}

template <std::size_t N>
void omission(HistoryValues& out, const std::array<Numbers, N>& by_value, const DrawFacts& f,
              OmissionSource source) {
  // Several values can fall in the same range, so their sets are united rather than assigned.
  for (int v = 0; v < int(N); ++v)
    out.shows[std::size_t(omission_range(f.omission_of(source, v)))] |= by_value[std::size_t(v)];
}

void heat_ratio(HistoryValues& out, const DrawFacts& f) {
  const Tables& t = tables();
  constexpr OmissionSource kPositions[] = {OmissionSource::hundreds, OmissionSource::tens,
                                           OmissionSource::units};
  std::array<Numbers, 3> hot, warm;
  for (std::size_t p = 0; p < 3; ++p)
    for (int d = 0; d < 10; ++d) {
      // With a base of 9, an omission up to 9 is hot and up to 18 is warm. Anything longer enters
      // neither set and makes up the third part of the ratio.
      const Heat h = heat_of(f.omission_of(kPositions[p], d), kPositionDigitOdds);
      if (h == Heat::hot) hot[p] |= t.position[p][std::size_t(d)];
      if (h == Heat::warm) warm[p] |= t.position[p][std::size_t(d)];
    }
  const auto hots = exact_counts(hot[0], hot[1], hot[2]);
  const auto warms = exact_counts(warm[0], warm[1], warm[2]);
  // The buttons' order, 热:温 of "3:0:0", "2:1:0", "2:0:1", "1:1:1", "1:2:0",
  // "1:0:2", "0:3:0", "0:2:1", "0:1:2", "0:0:3".
  constexpr int kHot[] = {3, 2, 2, 1, 1, 1, 0, 0, 0, 0};
  // Together with kHot this lists the ten pairs whose sum is at most 3, so a number lands in one
  // set. Omissions 9, 10 and 19 in the three positions give one hot and one warm, which is index
  // 3, "1:1:1".
  constexpr int kWarm[] = {0, 1, 0, 1, 2, 0, 3, 2, 1, 0};
  for (std::size_t i = 0; i < 10; ++i)
    out.shows[i] = hots[std::size_t(kHot[i])] & warms[std::size_t(kWarm[i])];
}

// The order must stay ascending: recent, recent_button, from_button and history_pass_set all rely
// on a later button covering the earlier ones.
constexpr int kRecentSpans[] = {1, 3, 5, 10, 30, 100};  // the buttons "1期" .. "100期"

// The arrangements of every number (1, 3 or 6 of them), made once.
struct Arrangements {
  // Unused places stay 0, which is also a valid number, so reading must stop at `count`. The first
  // entry is the sorted form, which shown_values uses as the key of the group.
  std::array<std::array<std::int16_t, 6>, 1000> of{};
  std::array<std::uint8_t, 1000> count{};
};
const Arrangements& arrangements() {
  static const Arrangements made = [] {
    Arrangements a;
    for (int n = 0; n < 1000; ++n) {
      std::array<int, 3> d = digits_of_number(n);
      // next_permutation ends at the last ordering, so it lists them all only when started from
      // the sorted one. It also skips repeats: 211 gives 112, 121 and 211.
      std::sort(d.begin(), d.end());
      do
        a.of[std::size_t(n)][a.count[std::size_t(n)]++] =
            std::int16_t(d[0] * 100 + d[1] * 10 + d[2]);
      while (std::next_permutation(d.begin(), d.end()));
    }
    return a;
  }();
  return made;
}

// Adds draw `n` to `drawn`: the number itself, or every arrangement of it.
void add_drawn(Numbers& drawn, int n, bool as_group) {
  if (!as_group) {
    drawn.set(std::size_t(n));
    return;
  }
  const Arrangements& a = arrangements();
  for (int i = 0; i < a.count[std::size_t(n)]; ++i)
    drawn.set(std::size_t(a.of[std::size_t(n)][std::size_t(i)]));
}

void recent(HistoryValues& out, const DrawFacts& f, bool as_group) {
  Numbers drawn;
  std::size_t button = 0;
  for (int i = 0; i < f.recent_count(); ++i) {
    // Runs before draw i is added, so when i equals a span, `drawn` holds exactly that many draws.
    // Spans longer than the available history are filled after the loop with all there is: with 4
    // draws, "5期" to "100期" get the same set.
    while (button < std::size(kRecentSpans) && i >= kRecentSpans[button])
      out.shows[button++] = drawn;
    add_drawn(drawn, f.recent(i), as_group);
  }
  while (button < std::size(kRecentSpans)) out.shows[button++] = drawn;
}

// The numbers drawn in the last `span` draws: each button's set holds the
// smaller ones', so checked buttons remove those of the largest.
Numbers recent_drawn(const DrawFacts& f, int span, bool as_group) {
  Numbers drawn;
  for (int i = 0; i < f.recent_count() && i < span; ++i) add_drawn(drawn, f.recent(i), as_group);
  return drawn;
}

}  // namespace

HistoryValues history_values(GroupId group, const DrawFacts& f) {
  HistoryValues out;
  if (!panel::is_history_group(group)) return out;
  // Set before the check for draws, so a history group without any draw still reports its buttons,
  // with empty sets.
  out.count = panel::group(group).count();
  if (f.draws == 0) return out;
  const Tables& t = tables();
  const int last = f.last();
  const auto d = digits_of_number(last);
  switch (group) {
    case GroupId::repeat: repeat(out, last); break;
    case GroupId::repeat_position: repeat_position(out, last); break;
    case GroupId::neighbour: neighbour(out, last); break;
    case GroupId::diagonal: diagonal(out, last); break;
    case GroupId::sum_trend: trend(out, t.sum, d[0] + d[1] + d[2]); break;
    case GroupId::span_trend:
      trend(out, t.span, std::max({d[0], d[1], d[2]}) - std::min({d[0], d[1], d[2]}));
      break;
    case GroupId::sum_omission: omission(out, t.sum, f, OmissionSource::digit_sum); break;
    case GroupId::sum_tail_omission: omission(out, t.sum_tail, f, OmissionSource::sum_tail); break;
    case GroupId::span_omission: omission(out, t.span, f, OmissionSource::span); break;
    case GroupId::heat_ratio: heat_ratio(out, f); break;
    case GroupId::recent_direct: recent(out, f, false); break;
    case GroupId::recent_group: recent(out, f, true); break;
    default: break;
  }
  return out;
}

bool history_one_value(GroupId group) {
  return panel::is_history_group(group) && group != GroupId::diagonal &&
         group != GroupId::recent_direct && group != GroupId::recent_group;
}

bool history_removes(GroupId group) {
  return group == GroupId::recent_direct || group == GroupId::recent_group;
}

std::bitset<1000> history_pass_set(GroupId group, std::uint64_t checked, const DrawFacts& f) {
  Numbers pass;
  // Nothing checked gives the empty set, not all numbers.
  if (f.draws == 0 || checked == 0) return pass;
  if (group == GroupId::recent_direct || group == GroupId::recent_group) {
    int span = 0;
    // The last checked button wins, which is the largest span. With "1期" and "5期" checked, the
    // span is 5 and the first is already contained in it.
    for (std::size_t i = 0; i < std::size(kRecentSpans); ++i)
      if (checked >> i & 1u) span = kRecentSpans[i];
    return ~recent_drawn(f, span, group == GroupId::recent_group);
  }
  const HistoryValues values = history_values(group, f);
  for (int i = 0; i < values.count; ++i)
    if (checked >> i & 1u) pass |= values.shows[std::size_t(i)];
  return history_removes(group) ? ~pass : pass;
}

namespace {

// draws_back counts from 0 for the latest draw, so 0 gives button 0 and 3 gives button 2, the span
// of 5. A draw beyond the largest span gives the number of buttons, which from_button turns into
// no bits.
int recent_button(int draws_back) {  // the first button whose span holds the draw
  for (std::size_t i = 0; i < std::size(kRecentSpans); ++i)
    if (draws_back < kRecentSpans[i]) return int(i);
  return int(std::size(kRecentSpans));
}

// For button 2 the full mask 63 loses its low bits 3 and leaves 60, buttons 2 to 5.
std::uint32_t from_button(int button) {  // that button and every larger one
  return button >= int(std::size(kRecentSpans))
             ? 0u
             : ((1u << std::size(kRecentSpans)) - 1) & ~((1u << button) - 1);
}

std::uint32_t count_bit(int n) { return 1u << n; }

}  // namespace

std::uint32_t shown_values(GroupId group, int number, const DrawFacts& f) {
  // These checks come first because f.last() needs a draw and the table lookups below need a
  // number within 0..999.
  if (!panel::is_history_group(group) || number < 0 || number > 999 || f.draws == 0) return 0;
  const auto n = digits_of_number(number);
  const auto l = digits_of_number(f.last());
  const auto sum = [](const std::array<int, 3>& d) { return d[0] + d[1] + d[2]; };
  const auto span = [](const std::array<int, 3>& d) {
    return std::max({d[0], d[1], d[2]}) - std::min({d[0], d[1], d[2]});
  };
  // The bits 1, 2 and 4 are buttons 0, 1 and 2, the order trend() fills.
  const auto trend_bit = [](int mine, int last) {
    return mine > last ? 1u : mine == last ? 2u : 4u;
  };
  switch (group) {
    case GroupId::repeat: {
      // Each match uses up one digit of the last draw. After 112 the number 111 matches twice and
      // its third 1 finds none left, giving 2 as the sets in repeat() do.
      std::array<int, 10> left{};
      for (int d : l) ++left[std::size_t(d)];
      int count = 0;
      for (int d : n)
        if (left[std::size_t(d)] > 0) {
          --left[std::size_t(d)];
          ++count;
        }
      return count_bit(count);
    }
    case GroupId::repeat_position:
      return count_bit(int(n[0] == l[0]) + int(n[1] == l[1]) + int(n[2] == l[2]));
    case GroupId::neighbour: {
      unsigned near = 0;
      for (int d : l) near |= (1u << ((d + 1) % 10)) | (1u << ((d + 9) % 10));
      return count_bit(int(near >> n[0] & 1u) + int(near >> n[1] & 1u) + int(near >> n[2] & 1u));
    }
    case GroupId::diagonal: {
      std::uint32_t out = 0;
      for (std::size_t p = 0; p < 3; ++p) {
        // No bounds are needed as in diagonal(): both digits are within 0..9, so a step past
        // either end cannot compare equal.
        if (n[p] + 1 == l[p]) out |= 1u;
        if (n[p] == l[p] + 1) out |= 2u;
      }
      return out ? out : 4u;
    }
    case GroupId::sum_trend: return trend_bit(sum(n), sum(l));
    case GroupId::span_trend: return trend_bit(span(n), span(l));
    case GroupId::sum_omission:
      return count_bit(omission_range(f.omission_of(OmissionSource::digit_sum, sum(n))));
    case GroupId::sum_tail_omission:
      return count_bit(omission_range(f.omission_of(OmissionSource::sum_tail, sum(n) % 10)));
    case GroupId::span_omission:
      return count_bit(omission_range(f.omission_of(OmissionSource::span, span(n))));
    case GroupId::heat_ratio: {
      constexpr OmissionSource kPositions[] = {OmissionSource::hundreds, OmissionSource::tens,
                                               OmissionSource::units};
      int hot = 0, warm = 0;
      for (std::size_t p = 0; p < 3; ++p) {
        const Heat h = heat_of(f.omission_of(kPositions[p], n[p]), kPositionDigitOdds);
        hot += h == Heat::hot;
        warm += h == Heat::warm;
      }
      constexpr int kHot[] = {3, 2, 2, 1, 1, 1, 0, 0, 0, 0};
      // Must list the same pairs in the same order as the tables in heat_ratio, since the index
      // found here becomes the button bit.
      constexpr int kWarm[] = {0, 1, 0, 1, 2, 0, 3, 2, 1, 0};
      for (int i = 0; i < 10; ++i)
        if (kHot[i] == hot && kWarm[i] == warm) return 1u << i;
      return 0;
    }
    case GroupId::recent_direct:
    case GroupId::recent_group: {
      // 组选: any arrangement, told by the first one (the sorted form).
      const auto& a = arrangements();
      const bool as_group = group == GroupId::recent_group;
      // All arrangements of a number share the same first entry, so comparing it finds a draw in
      // any order: 211 and 121 both have the key 112.
      const int key = as_group ? a.of[std::size_t(number)][0] : number;
      for (int i = 0; i < f.recent_count(); ++i) {
        const int d = f.recent(i);
        // The first match is the latest such draw and so gives the smallest button. Older matches
        // could only add buttons already included, so the search stops.
        if ((as_group ? a.of[std::size_t(d)][0] : d) == key) return from_button(recent_button(i));
      }
      return 0;
    }
    default: return 0;
  }
}

bool shows_history_value(int tag, int number, const DrawFacts& f) {
  const panel::ConditionGroup* g = panel::group_of_tag(tag);
  if (!g || !panel::is_history_group(g->id)) return false;
  // The tag's distance from the group's first tag is its bit. A number out of range needs no check
  // here, as shown_values returns 0 for it.
  return (shown_values(g->id, number, f) >> (tag - g->first)) & 1u;
}

}  // namespace numsieve::engine
