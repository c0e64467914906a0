#pragma once
// 对奖: a list of numbers checked against past draws, play by play, as the
// two lotteries pay them (福彩3D and 排列3 have the same plays and fixed
// prizes, kPrizeDirect / kPrizeGroupThree / kPrizeGroupSix, 2 元 a bet).
//
// How one listed number counts:
//   直选  every number is one bet; it wins when it equals the draw, digit
//        by digit in order.
//   组选  every number that is not a 豹子 is one bet (a 豹子 cannot be bought
//        as 组选); a number with two equal digits is a 组三 bet, one with three
//        different digits a 组六 bet. It wins when it holds the draw's digits
//        in any order; the draw is then of the same form, so a 组三 win pays
//        346 元 and a 组六 win 173 元. A 豹子 draw pays no 组选 bet.
// A list is read as a set: a number listed twice is one bet.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"
#include "history/draw.h"
#include "results/listed_numbers.h"

namespace numsieve::history {

struct CheckList {
  std::vector<int> numbers;  // distinct, in the order of first occurrence
  int repeats = 0;           // numbers left out because they were listed before
  bool from_report = false;  // the text was a report: its listing was read
  bool from_scheme = false;  // the numbers a scheme's run selected
};

// A list as results/listed_numbers.h reads it (or as scheme/given_file.h
// makes it of any file handed to 对奖).
CheckList check_list(const results::ListedNumbers& listed);

// The numbers of a text (the 大底 box's, for one), read by
// results::listed_numbers: a report of this program (a saved report file
// holds one or more) gives the listing of its last report, a merge report
// the numbers it kept; any other text gives every number in it as the 大底
// box reads them (three digits in a row make a number, a longer run its
// complete triples, any other character ends an unfinished group).
// Full-width digits read as digits.
CheckList read_check_list(std::string_view text);

enum class DrawForm { leopard, group_three, group_six };
DrawForm draw_form(int number);
std::string_view form_name(DrawForm f);  // "豹子" / "组三" / "组六"

struct DrawCheck {
  Draw draw;
  DrawForm form = DrawForm::group_six;
  int direct_hits = 0;  // 0 or 1: the list holds the draw itself
  int group_hits = 0;   // 组选 bets holding the draw's digits (组三 or 组六 by `form`)
  long long direct_prize = 0;
  long long group_prize = 0;
  std::vector<int> matching;  // listed numbers with the draw's digits, in list order
};

struct CheckTotals {
  int draws = 0;
  int numbers = 0;     // bets a draw as 直选
  int group_bets = 0;  // bets a draw as 组选 (the numbers that are not 豹子)
  int direct_hits = 0;
  int group_three_hits = 0;
  int group_six_hits = 0;
  long long direct_cost = 0;  // 元 over every draw
  long long group_cost = 0;
  long long direct_prize = 0;
  long long group_prize = 0;
};

struct PrizeCheck {
  std::vector<DrawCheck> draws;  // in the order given (oldest first)
  CheckTotals totals;
  int repeats = 0;  // copied from the list
};

PrizeCheck check_numbers(const CheckList& list, std::span<const Draw> draws);

// Which draws a check looks at: the one of an issue, or the last N.
struct DrawChoice {
  long long issue = 0;  // > 0: only this issue
  int last = 1;         // otherwise the last `last` draws
};

}  // namespace numsieve::history
