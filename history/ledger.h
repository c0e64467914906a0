#pragma once
// The 投注记录: the bets the player bought, kept in the history store
// (history/history_store.h) and settled there when the draw of their issue
// arrives. A bet is one ticket: an issue of a lottery, numbers bought as one
// play (history/bought.h), a 倍数 and what it cost. Once the draw of its
// issue is stored (an import, a list of the vendor's, a draw typed in) the
// store settles it in the same transaction: the winning bets, the prize and
// so the profit; a draw corrected later settles it again. The window says
// so once (told).

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"
#include "history/bought.h"
#include "history/draw.h"

namespace numsieve::history {

struct Bet {
  long long id = 0;  // given by the store; 0 before it is stored
  Lottery lottery = Lottery::fc3d;
  long long issue = 0;
  Play play = Play::direct;
  int multiple = 1;
  // The bets as bought (one a number for 直选, one a set of digits for the
  // 组选 plays), in list order. Left empty where only the rows are read.
  std::vector<int> numbers;
  int bets = 0;        // how many: numbers.size() once read
  long long cost = 0;  // 元: bets × 2 × 倍数
  std::string source;  // where the numbers came from: "大底框", "报告", a file's name
  std::string placed;  // when it was recorded, "YYYY-MM-DD HH:MM"
  // The settlement, once the issue's draw is stored.
  bool settled = false;
  int draw_number = -1;  // the draw it was settled against
  int hits = 0;
  long long prize = 0;
  bool told = false;  // the window has said it was settled

  long long profit() const { return settled ? prize - cost : 0; }
  friend bool operator==(const Bet&, const Bet&) = default;
};

// Why a bet cannot be recorded or found.
enum class LedgerFault {
  nothing_to_buy,  // play, listed: none of the listed numbers can be bought as the play
  bad_issue,       // issue: not an issue of 5 to 9 digits
  bad_multiple,    // multiple: not 1 to kMostMultiple
  no_such_bet,     // id, path: no bet of that number in the store
  old_store,       // path: a store of an earlier version, read only, has no 投注记录
};
struct LedgerProblem {
  LedgerFault fault = LedgerFault::nothing_to_buy;
  Play play = Play::direct;
  int listed = 0;
  long long issue = 0;
  int multiple = 0;
  long long id = 0;
  std::string path;
};
std::string english(const LedgerProblem& p);
std::string chinese(const LedgerProblem& p);
// ErrorCode::not_found for no_such_bet, input otherwise.
Error ledger_error(LedgerProblem p);

// A bet of `bought` for `issue` of `lottery`, not yet stored. Refused when
// nothing of the list can be bought so (LedgerFault::nothing_to_buy, with
// `listed` the numbers listed), or the issue or 倍数 are out of range.
Result<Bet> make_bet(Lottery lottery, long long issue, const BoughtList& bought, int listed,
                     std::string source, std::string placed);

// What the bet wins on `draw_number`: `bet` with its settlement filled in
// (told reset). The numbers must have been read.
Bet settled_bet(Bet bet, int draw_number);

// The numbers as the store keeps them: three digits each, one space between.
std::string numbers_text(std::span<const int> numbers);
// Read back; nullopt for a text that is not so.
std::optional<std::vector<int>> read_numbers_text(std::string_view text);

}  // namespace numsieve::history
