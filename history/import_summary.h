#pragma once
// What an import of past draws says to the player, in the window and on the
// command line alike: one line of counts (read, added, already stored, the
// published draws the import corrected when there are some, conflicting,
// unreadable, and the bets of the 投注记录 it settled when there are some), then the first
// unreadable lines with their reasons, the first conflicts and the first corrections, one a line,
// each list closed by a line with the count of those not listed. Every line ends with "\n".

#include <cstddef>
#include <string>

#include "common/result.h"
#include "history/draw.h"
#include "history/draw_text.h"
#include "history/history_store.h"

namespace numsieve::history {

// How many unreadable lines, and how many conflicts, a summary lists.
inline constexpr std::size_t kMostListed = 10;

// `most_listed`: how many unreadable lines, and how many conflicts, are
// listed; past that each list ends with a line "……另有 N 行无法读取，未列出"
// ("……另有 N 期冲突，未列出").
std::string import_summary(Lottery lottery, const ParsedDraws& parsed, const MergeReport& merged,
                           std::size_t most_listed = kMostListed);

// Where an import from the window stopped.
enum class ImportStep {
  reading_file,   // the file could not be read, or is no text
  opening_store,  // the store could not be opened
  merging,        // the store refused the draws (nothing was written)
};
// What the window says when an import stored nothing: "无法导入开奖：" and
// the cause in its own Chinese words; after a failed merge, that the store
// did not change.
std::string import_failure(ImportStep step, const Error& cause);

// The newest stored draw as the window shows it, without a line break:
// "最新一期：福彩3D 第 2026155 期（2026-06-14）开奖号 409，试机号 903" (the date
// and the 试机号 only when stored).
std::string latest_draw_line(Lottery lottery, const Draw& newest);

// How an import ended, for the command line's exit status.
enum class ImportOutcome {
  all_stored,      // every draw read is in the store now, no line refused
  some_refused,    // draws stored, but some lines unreadable or in conflict
  nothing_stored,  // no draw could be read, or every one was in conflict
};
ImportOutcome import_outcome(const ParsedDraws& parsed, const MergeReport& merged);

}  // namespace numsieve::history
