/*
 * Turns a list of numbers into the bets of one play and settles them against draws. bought_list
 * drops what the play cannot take and merges what counts as one bet; bought_hits depends on that,
 * since it pays every bet that matches without looking for doubles. Both compare 组选 numbers
 * through sorted_digits, so a change to that key affects both. check_bought applies bought_hits to
 * each draw and adds up the sums.
 */
#include "history/bought.h"

#include <algorithm>
#include <array>
#include <bitset>

#include "history/backtest.h"

namespace numsieve::history {
namespace {

// Gives all arrangements of the same digits one key: 321 and 213 become 123, and 500 becomes 5,
// read as 005. The key of a number in 0..999 stays in that range, so it can index the bitset in
// bought_list.
int sorted_digits(int v) {
  std::array<int, 3> d = {v / 100, v / 10 % 10, v % 10};
  std::sort(d.begin(), d.end());
  return d[0] * 100 + d[1] * 10 + d[2];
}

// Whether `play` can buy a number of form `f`.
bool buys(Play play, DrawForm f) {
  switch (play) {
    case Play::direct: return true;
    case Play::group: return f != DrawForm::leopard;
    case Play::group_three: return f == DrawForm::group_three;
    case Play::group_six: return f == DrawForm::group_six;
  }
  return false;
}

}  // namespace

std::string_view play_name(Play p) {
  switch (p) {
    case Play::direct: return "直选";
    case Play::group: return "组选";
    case Play::group_three: return "组三";
    case Play::group_six: return "组六";
  }
  return "直选";
}

std::optional<Play> parse_play(std::string_view name) {
  for (const Play p : kPlays)
    if (play_name(p) == name) return p;
  return std::nullopt;
}

long long BoughtList::cost() const { return (long long)bets.size() * kPricePerBet * multiple; }

BoughtList bought_list(std::span<const int> numbers, Play play, int multiple) {
  BoughtList out;
  out.play = play;
  out.multiple = multiple;
  std::bitset<1000> taken;  // numbers (直选) or sets of digits (the 组选 plays)
  for (const int n : numbers) {
    // Must come before the key is used as an index into the 1000 bits. A number skipped here
    // enters none of the counts.
    if (n < 0 || n > 999) continue;
    if (!buys(play, draw_form(n))) {
      ++out.left_out;
      continue;
    }
    const int key = play == Play::direct ? n : sorted_digits(n);
    // As 组选, 321 followed by 123 keeps 321 as the bet and counts 123 under arrangements.
    if (taken[std::size_t(key)]) {
      ++(play == Play::direct ? out.repeats : out.arrangements);
      continue;
    }
    taken.set(std::size_t(key));
    out.bets.push_back(n);
  }
  return out;
}

BoughtList bought_list(const CheckList& list, Play play, int multiple) {
  BoughtList out = bought_list(list.numbers, play, multiple);
  out.repeats += list.repeats;
  return out;
}

BoughtHits bought_hits(const BoughtList& bought, int draw_number) {
  BoughtHits out;
  if (draw_number < 0 || draw_number > 999) return out;
  const DrawForm form = draw_form(draw_number);
  const int digits = sorted_digits(draw_number);
  for (const int n : bought.bets) {
    int prize = 0;
    // A 组选 prize follows the form of the draw, which equal digits make the form of the bet as
    // well: a bet on 112 wins 346 元 on 121.
    if (bought.play == Play::direct)
      prize = n == draw_number ? kPrizeDirect : 0;
    else if (form != DrawForm::leopard && sorted_digits(n) == digits)
      prize = form == DrawForm::group_three ? kPrizeGroupThree : kPrizeGroupSix;
    if (prize == 0) continue;
    ++out.hits;
    out.prize += (long long)prize * bought.multiple;
    out.won.push_back(n);
  }
  return out;
}

BoughtCheck check_bought(const BoughtList& bought, std::span<const Draw> draws) {
  BoughtCheck out;
  out.bought = bought;
  out.draws.reserve(draws.size());
  for (const Draw& d : draws) {
    BoughtDraw row{d, draw_form(d.number), bought_hits(bought, d.number)};
    out.hits += row.hits.hits;
    out.prize += row.hits.prize;
    out.draws.push_back(std::move(row));
  }
  out.cost = (long long)out.draws.size() * bought.cost();
  return out;
}

}  // namespace numsieve::history
