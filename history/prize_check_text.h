#pragma once
// The 对奖 table as text (UTF-8, LF line breaks, columns separated by tabs):
// what numsieve-cli check prints and what the window shows and saves (as GBK
// with CR LF, byte for byte what `check --encoding gbk` prints).

#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"
#include "history/draw.h"
#include "history/prize_check.h"

namespace numsieve::history {

class HistoryStore;

// Heading (lottery, draws, the list's bets and cost a draw, the prizes), one
// row per draw, the totals by play.
std::string prize_check_text(const PrizeCheck& check, Lottery lottery, const DrawChoice& choice);

// The same as GBK bytes with CR LF line breaks (the saved file).
Result<std::string> prize_check_file(const PrizeCheck& check, Lottery lottery,
                                     const DrawChoice& choice);

// The totals lines alone.
std::string prize_totals_text(const CheckTotals& t);

// What the window shows above its table: the heading and the totals of
// prize_check_text without the table between them, and without the last
// line break.
std::string prize_check_summary(const PrizeCheck& check, Lottery lottery, const DrawChoice& choice);

// What the window says under the summary of the table above: that its 组选
// columns count every listed number as a bet of its own.
inline constexpr std::string_view kWhatIfNote =
    "这张表把每个号码在每种玩法下各算一注：组选一栏里，同一组数字的几种排列（如 123 和 321）"
    "各算一注、各中一次。按实际的买法（一种玩法、倍数）对奖，请选择玩法。";

// The draws a choice names, oldest first: the stored draw of that issue
// (ErrorCode::not_found when it is not stored), or the last N. No draw of
// the lottery stored at all is ErrorCode::not_found too (HistoryFault::
// issue_not_stored, no_draws_stored); the messages name the store's path
// and the lottery.
Result<std::vector<Draw>> chosen_draws(const HistoryStore& store, Lottery lottery,
                                       const DrawChoice& choice);

}  // namespace numsieve::history
