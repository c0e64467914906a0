/*
 * Checks and builds a bet before it is stored, works out what it wins once a draw is known, and
 * turns its numbers into the stored text and back. make_bet either gives a bet or a LedgerProblem
 * wrapped by ledger_error, and english and chinese word that same problem. A built bet has no id
 * and no settlement; settled_bet fills the settlement in later from the numbers the bet carries,
 * so they must be loaded first.
 */
#include "history/ledger.h"

#include "history/backtest.h"
#include "history/text_join.h"

namespace numsieve::history {
namespace {

std::string n(long long v) { return std::to_string(v); }

}  // namespace

std::string english(const LedgerProblem& p) {
  switch (p.fault) {
    case LedgerFault::nothing_to_buy:
      return join("none of the ", n(p.listed), " numbers can be bought as ",
                  p.play == Play::direct        ? "direct"
                  : p.play == Play::group       ? "group"
                  : p.play == Play::group_three ? "group-three"
                                                : "group-six",
                  " (", play_name(p.play), ")");
    case LedgerFault::bad_issue: return join("\"", n(p.issue), "\" is not an issue number");
    case LedgerFault::bad_multiple:
      return join("\"", n(p.multiple), "\" is not a multiple 1 to ", n(kMostMultiple));
    case LedgerFault::no_such_bet: return join(p.path, ": no bet ", n(p.id), " is recorded");
    case LedgerFault::old_store:
      return join(p.path, ": a store of an earlier version that can only be read keeps no bets");
  }
  // Reached only by a value outside the enum, since each fault above returns; the text is then
  // empty.
  return {};
}

std::string chinese(const LedgerProblem& p) {
  switch (p.fault) {
    case LedgerFault::nothing_to_buy:
      return join("这 ", n(p.listed), " 个号码没有一个能按", play_name(p.play), "买。");
    case LedgerFault::bad_issue: return join("“", n(p.issue), "”不是期号。");
    case LedgerFault::bad_multiple:
      return join("倍数应为 1 到 ", n(kMostMultiple), "，这里是 ", n(p.multiple), "。");
    case LedgerFault::no_such_bet: return join("投注记录里没有第 ", n(p.id), " 笔。");
    case LedgerFault::old_store:
      return join("开奖记录“", p.path, "”是旧版本的文件，现在只能读取，还没有投注记录。");
  }
  return {};
}

// The code is picked from p.fault before p is moved away. old_store counts as io.
Error ledger_error(LedgerProblem p) {
  const ErrorCode code = p.fault == LedgerFault::no_such_bet ? ErrorCode::not_found
                         : p.fault == LedgerFault::old_store ? ErrorCode::io
                                                             : ErrorCode::input;
  return problem_error(code, std::move(p));
}

// The checks run in order (issue, multiple, empty list), so only the first failing one is
// reported, with just the fields its wording needs.
Result<Bet> make_bet(Lottery lottery, long long issue, const BoughtList& bought, int listed,
                     std::string source, std::string placed) {
  LedgerProblem p;
  p.play = bought.play;
  // The same bounds read_bet applies when the row is read back.
  if (issue < 10000 || issue > 999999999) {
    p.fault = LedgerFault::bad_issue;
    p.issue = issue;
    return ledger_error(std::move(p));
  }
  if (bought.multiple < 1 || bought.multiple > kMostMultiple) {
    p.fault = LedgerFault::bad_multiple;
    p.multiple = bought.multiple;
    return ledger_error(std::move(p));
  }
  if (bought.bets.empty()) {
    p.fault = LedgerFault::nothing_to_buy;
    p.listed = listed;
    return ledger_error(std::move(p));
  }
  Bet b;
  b.lottery = lottery;
  b.issue = issue;
  b.play = bought.play;
  b.multiple = bought.multiple;
  b.numbers = bought.bets;
  // Taken from the numbers themselves, because read_bet refuses a row whose count and numbers
  // disagree.
  b.bets = int(b.numbers.size());
  b.cost = bought.cost();
  b.source = std::move(source);
  b.placed = std::move(placed);
  return b;
}

// Works on its own copy of the bet and leaves the cost alone. Settling again against a corrected
// draw overwrites hits and prize instead of adding to them.
Bet settled_bet(Bet bet, int draw_number) {
  const BoughtList bought = bought_list(bet.numbers, bet.play, bet.multiple);
  const BoughtHits hits = bought_hits(bought, draw_number);
  bet.settled = true;
  bet.draw_number = draw_number;
  bet.hits = hits.hits;
  bet.prize = hits.prize;
  bet.told = false;
  return bet;
}

// Gives 4 × count − 1 characters: {7, 409} becomes "007 409", 7 characters. unfit_bets relies on
// this length.
std::string numbers_text(std::span<const int> numbers) {
  std::string s;
  s.reserve(numbers.size() * 4);
  for (const int v : numbers) {
    if (!s.empty()) s += ' ';
    s += char('0' + v / 100 % 10);
    s += char('0' + v / 10 % 10);
    s += char('0' + v % 10);
  }
  return s;
}

// An empty text is refused as well: (0 + 1) % 4 is not 0.
std::optional<std::vector<int>> read_numbers_text(std::string_view text) {
  if ((text.size() + 1) % 4 != 0) return std::nullopt;
  std::vector<int> out;
  out.reserve((text.size() + 1) / 4);
  // The length check leaves three characters in each group, so i + 2 stays in range; only the last
  // group has no separator at i + 3.
  for (std::size_t i = 0; i < text.size(); i += 4) {
    const char a = text[i], b = text[i + 1], c = text[i + 2];
    if (a < '0' || a > '9' || b < '0' || b > '9' || c < '0' || c > '9') return std::nullopt;
    if (i + 3 < text.size() && text[i + 3] != ' ') return std::nullopt;
    out.push_back((a - '0') * 100 + (b - '0') * 10 + (c - '0'));
  }
  return out;
}

}  // namespace numsieve::history
