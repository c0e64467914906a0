#pragma once
// A list of numbers as it was bought: one play for the whole list and a
// 倍数, the way a ticket is bought (and a bet of the 投注记录 is kept). The
// 对奖 of history/prize_check.h asks what every play would have paid; this
// one what the ticket pays.
//
// How a listed number counts, by the play bought:
//   直选  every number is a bet; it wins 1040 元 when it is the draw.
//   组选  a number and its arrangements are one bet (123 and 321 bought
//        together are 123 once); a 豹子 cannot be bought as 组选 and is
//        left out. It wins when the draw has its digits and is no 豹子:
//        346 元 on a 组三 draw, 173 元 on a 组六 draw.
//   组三  only numbers with two equal digits are bets (one per set of
//        digits); it wins 346 元 when the draw has its digits.
//   组六  only numbers with three different digits are bets (one per set
//        of digits); it wins 173 元 when the draw has its digits.
// Every bet costs 2 元 and every prize is paid 倍数 times over.

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "history/draw.h"
#include "history/prize_check.h"

namespace numsieve::history {

enum class Play { direct = 1, group = 2, group_three = 3, group_six = 4 };
inline constexpr Play kPlays[] = {Play::direct, Play::group, Play::group_three, Play::group_six};

// "直选" / "组选" / "组三" / "组六".
std::string_view play_name(Play p);
// The names above, read back; nullopt for anything else.
std::optional<Play> parse_play(std::string_view name);

// A 倍数 is 1 to 99, as one ticket takes it.
inline constexpr int kMostMultiple = 99;

struct BoughtList {
  Play play = Play::direct;
  int multiple = 1;
  // The bets, in list order: each number once, and for the 组选 plays the
  // first listed of each set of digits.
  std::vector<int> bets;
  int left_out = 0;      // numbers the play cannot buy (a 豹子 as 组选, a 组六 as 组三 ...)
  int arrangements = 0;  // numbers that are another arrangement of a bet before
  int repeats = 0;       // numbers listed twice (the list's own count)

  long long cost() const;  // 元 a draw: bets × 2 × 倍数
};

// `list` bought as `play`, `multiple` times.
BoughtList bought_list(const CheckList& list, Play play, int multiple);
// The same from the bets as stored (already one per number or set).
BoughtList bought_list(std::span<const int> numbers, Play play, int multiple);

// What the list pays on one draw.
struct BoughtHits {
  int hits = 0;          // winning bets (0 or 1: no two bets have the same digits)
  long long prize = 0;   // 元, 倍数 included
  std::vector<int> won;  // the winning bets
};
BoughtHits bought_hits(const BoughtList& bought, int draw_number);

struct BoughtDraw {
  Draw draw;
  DrawForm form = DrawForm::group_six;
  BoughtHits hits;
};

struct BoughtCheck {
  BoughtList bought;
  std::vector<BoughtDraw> draws;  // in the order given (oldest first)
  int hits = 0;
  long long cost = 0;  // over every draw
  long long prize = 0;
};

BoughtCheck check_bought(const BoughtList& bought, std::span<const Draw> draws);

}  // namespace numsieve::history
