/*
 * Checks a list of three-digit numbers against past draws and adds up what the bets win and cost.
 * The list is first grouped by its digits in sorted order, so a draw needs two table look-ups
 * instead of a walk over the list. Totals grow while the draws are walked; the costs come last,
 * because they depend on the final number of draws.
 */
#include "history/prize_check.h"

#include <algorithm>
#include <array>

#include "history/backtest.h"
#include "panel/panel_state.h"
#include "results/listed_numbers.h"

namespace numsieve::history {
namespace {

// Gives all orders of the same digits one key: 321, 213 and 123 become 123, and 700 becomes 7
// (007). Callers pass 0..999, so the key can index a table of 1000.
int sorted_digits(int v) {
  std::array<int, 3> d = {v / 100, v / 10 % 10, v % 10};
  std::sort(d.begin(), d.end());
  return d[0] * 100 + d[1] * 10 + d[2];
}

}  // namespace

CheckList check_list(const results::ListedNumbers& listed) {
  CheckList out;
  out.numbers = listed.numbers;
  out.repeats = listed.repeats;
  out.from_report = listed.kind == results::ListedKind::report ||
                    listed.kind == results::ListedKind::merge_report;
  out.from_scheme = listed.kind == results::ListedKind::scheme;
  return out;
}

CheckList read_check_list(std::string_view text) {
  return check_list(results::listed_numbers(text));
}

DrawForm draw_form(int number) {
  const int a = number / 100, b = number / 10 % 10, c = number % 10;
  // Must be tested first: 111 would also pass the pair test below.
  if (a == b && b == c) return DrawForm::leopard;
  if (a == b || b == c || a == c) return DrawForm::group_three;
  return DrawForm::group_six;
}

std::string_view form_name(DrawForm f) {
  switch (f) {
    case DrawForm::leopard: return "豹子";
    case DrawForm::group_three: return "组三";
    case DrawForm::group_six: return "组六";
  }
  return "组六";
}

PrizeCheck check_numbers(const CheckList& list, std::span<const Draw> draws) {
  PrizeCheck out;
  out.repeats = list.repeats;
  CheckTotals& t = out.totals;
  t.numbers = int(list.numbers.size());
  // Per sorted form, the listed numbers that hold those digits (list order);
  // each draw is then one look-up.
  std::array<std::vector<int>, 1000> by_digits;
  std::array<bool, 1000> listed{};
  for (int n : list.numbers) {
    if (n < 0 || n > 999) continue;
    listed[std::size_t(n)] = true;
    by_digits[std::size_t(sorted_digits(n))].push_back(n);
    if (draw_form(n) != DrawForm::leopard) ++t.group_bets;
  }
  out.draws.reserve(draws.size());
  for (const Draw& d : draws) {
    DrawCheck c;
    c.draw = d;
    // The look-ups below need 0..999. A draw outside it keeps its row, with no hits, so the rows
    // stay one for one with the draws given.
    if (d.number < 0 || d.number > 999) {
      out.draws.push_back(std::move(c));
      continue;
    }
    c.form = draw_form(d.number);
    c.direct_hits = listed[std::size_t(d.number)] ? 1 : 0;
    c.direct_prize = c.direct_hits * kPrizeDirect;
    c.matching = by_digits[std::size_t(sorted_digits(d.number))];
    if (c.form != DrawForm::leopard) {
      // Same digits mean the same form, so every match is a winning bet of the draw's form: draw
      // 112 with 121 and 211 listed gives 2 hits.
      c.group_hits = int(c.matching.size());
      c.group_prize =
          c.group_hits * (c.form == DrawForm::group_three ? kPrizeGroupThree : kPrizeGroupSix);
      (c.form == DrawForm::group_three ? t.group_three_hits : t.group_six_hits) += c.group_hits;
    }
    t.direct_hits += c.direct_hits;
    t.direct_prize += c.direct_prize;
    t.group_prize += c.group_prize;
    out.draws.push_back(std::move(c));
  }
  t.draws = int(out.draws.size());
  // The cast on the first factor makes the whole product long long.
  t.direct_cost = (long long)t.draws * t.numbers * kPricePerBet;
  t.group_cost = (long long)t.draws * t.group_bets * kPricePerBet;
  return out;
}

}  // namespace numsieve::history
