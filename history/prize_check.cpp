/*
 * Extracts three-digit numbers from text and settles them against past draws. read_check_list,
 * called directly or through read_check_list_file, yields distinct numbers from 000 to 999.
 * check_numbers then indexes them once by exact value and once by sorted digits, so a draw costs
 * two look-ups instead of a pass over the list. Hits and prizes are added to the totals draw by
 * draw, and the stakes are worked out last, from the number of draws.
 */
#include "history/prize_check.h"

#include <algorithm>
#include <array>

#include "history/backtest.h"
#include "panel/panel_state.h"
#include "results/import.h"
#include "results/keep_aside.h"

namespace numsieve::history {
namespace {

constexpr std::string_view kCountLineStart = "符合条件的";

// A report's count line starts a line: "符合条件的" + type word + "号    共有".
bool holds_count_line(std::string_view text) {
  // A match in mid-line is passed over and the search resumes one byte on. When the last line has
  // no '\n', the second find gives npos, larger than any position, so the line still counts if 共有
  // follows.
  for (std::size_t at = text.find(kCountLineStart); at != std::string_view::npos;
       at = text.find(kCountLineStart, at + 1))
    if ((at == 0 || text[at - 1] == '\n') && text.find("共有", at) < text.find('\n', at))
      return true;
  return false;
}

// U+FF10..U+FF19 are EF BC 90..99 in UTF-8.
int digit_at(std::string_view s, std::size_t& i) {
  const auto c = static_cast<unsigned char>(s[i]);
  if (c >= '0' && c <= '9') {
    ++i;
    return c - '0';
  }
  if (c == 0xEF && i + 2 < s.size() && static_cast<unsigned char>(s[i + 1]) == 0xBC) {
    const auto d = static_cast<unsigned char>(s[i + 2]);
    if (d >= 0x90 && d <= 0x99) {
      i += 3;
      return d - 0x90;
    }
  }
  // `i` has not moved here, so the caller must step over the byte itself or it would loop forever.
  return -1;
}

// Numbers with the same digits in any order share one key: 330, 303 and 033 all give 33. `v` must
// be 0..999, because v / 100 is taken as a single digit.
int sorted_digits(int v) {
  std::array<int, 3> d = {v / 100, v / 10 % 10, v % 10};
  std::sort(d.begin(), d.end());
  return d[0] * 100 + d[1] * 10 + d[2];
}

}  // namespace

CheckList read_check_list(std::string_view text) {
  CheckList out;
  std::string listing;
  if (holds_count_line(text)) {
    // `text` is only a view, so `listing` is declared outside this block to keep the characters
    // alive for the loop below.
    listing = results::kept_listing(text);
    text = listing;
    out.from_report = true;
  }
  std::array<bool, 1000> seen{};
  int group = 0, digits = 0;
  for (std::size_t i = 0; i < text.size();) {
    const int d = digit_at(text, i);
    if (d < 0) {
      group = digits = 0;
      ++i;
      continue;
    }
    group = group * 10 + d;
    // Digits are counted apart from the value so that leading zeros matter: "007" gives 7. "12345"
    // gives 123, and the unfinished 45 is dropped.
    if (++digits < 3) continue;
    if (seen[std::size_t(group)])
      ++out.repeats;
    else
      out.numbers.push_back(group);
    seen[std::size_t(group)] = true;
    group = digits = 0;
  }
  return out;
}

std::size_t max_check_list_bytes() { return panel::kBaseTextMax; }

Result<CheckList> read_check_list_file(const std::string& path) {
  auto text = results::read_import_file(path, max_check_list_bytes());
  if (!text) return text.error();
  CheckList list = read_check_list(*text);
  if (list.numbers.empty())
    return Error{ErrorCode::input, path + ": no number of three digits in the file"};
  return list;
}

DrawForm draw_form(int number) {
  const int a = number / 100, b = number / 10 % 10, c = number % 10;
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
    // Such a number would index outside the tables; the draw keeps its row, with no hits and no
    // prizes.
    if (d.number < 0 || d.number > 999) {
      out.draws.push_back(std::move(c));
      continue;
    }
    c.form = draw_form(d.number);
    c.direct_hits = listed[std::size_t(d.number)] ? 1 : 0;
    c.direct_prize = c.direct_hits * kPrizeDirect;
    c.matching = by_digits[std::size_t(sorted_digits(d.number))];
    // For a draw of 555 `matching` may hold 555, yet the 组选 fields stay 0.
    if (c.form != DrawForm::leopard) {
      c.group_hits = int(c.matching.size());
      // With 112 and 211 listed and 121 drawn, two bets win: 2 * 346 = 692 元.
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
  // Widened before the first multiplication, so the whole product is computed in long long.
  t.direct_cost = (long long)t.draws * t.numbers * kPricePerBet;
  t.group_cost = (long long)t.draws * t.group_bets * kPricePerBet;
  return out;
}

}  // namespace numsieve::history
