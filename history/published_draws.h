#pragma once
// The vendor's published draw lists, merged into the store as they arrive
// (online/draw_lists.h fetches them). A list is plain text that reads as a
// player's file of past draws does, whose first line names its lottery
// ("# numsieve draws 3d" / "# numsieve draws pl3"). It must hold at least
// one readable draw and name the lottery it is merged into, or it is refused
// and the store is not touched.
//
// A list cannot be trusted as the player's own file is: it arrives
// unsigned over plain HTTP. So its draws are the list's (DrawOrigin::
// published): they never replace, re-date or block a draw the player
// stored, and the player's import replaces them. A draw dated after
// tomorrow, or more than a few issues beyond the next one expected, is not
// taken (ListDrawProblem); the rest of the list is.

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"
#include "history/draw.h"
#include "history/history_problem.h"
#include "history/history_store.h"

namespace numsieve::history {

// The list names of online/draw_lists.h ("3d", "pl3") are the lotteries'
// command-line keys.
std::optional<Lottery> published_list_lottery(std::string_view name);

// The first line of `l`'s list, "# numsieve draws 3d".
std::string published_list_header(Lottery l);

// What a list's draws are held against. `tomorrow`: no draw dated after it
// is taken. `lead`: an issue may be at most this many beyond the next one
// expected, which is the one after the newest issue stored or taken from the
// list so far (or the first issue of the next year, NNN 001 after YYYY's
// last: issues are the year and the draw's number in it).
struct ListRules {
  std::string tomorrow;
  int lead = 3;
};
// The rules on `today` (a draw date); by default the local calendar's today.
ListRules list_rules(std::string_view today);

// Which of a list's draws the rules take, given the newest issue stored
// (nullopt: none yet). `taken` keeps the list's order.
struct ScreenedList {
  std::vector<Draw> taken;
  std::vector<ListDrawProblem> refused;  // in the order of the issues
};
ScreenedList screen_list(std::span<const Draw> draws, std::optional<long long> newest_stored,
                         const ListRules& rules);

struct PublishedMerge {
  MergeReport merged;
  std::vector<ListDrawProblem> refused;
  // The import summary's first line, without its line break; with the draws
  // not taken after it ("；拒收 2 期：第 2027120 期的日期 ……").
  std::string summary;
};

// Decodes (UTF-8 or GBK), parses, screens and merges `bytes` in one
// transaction.
Result<PublishedMerge> merge_published_list(HistoryStore& store, Lottery lottery,
                                            std::string_view bytes,
                                            const ListRules& rules = list_rules({}));

// The same on the store at `path` (opened for this merge only), for the
// daily check's worker.
Result<PublishedMerge> merge_published_list(const std::filesystem::path& path, Lottery lottery,
                                            std::string_view bytes,
                                            const ListRules& rules = list_rules({}));

}  // namespace numsieve::history
