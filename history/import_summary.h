#pragma once
// What an import of past draws says to the player, in the window and on the
// command line alike: one line of counts (read, added, already stored,
// conflicting, unreadable), then the unreadable lines and the conflicts, one a
// line. Every line ends with "\n".

#include <cstddef>
#include <limits>
#include <string>

#include "history/draw.h"
#include "history/draw_text.h"
#include "history/history_store.h"

namespace numsieve::history {

// `most_listed`: how many unreadable lines, and how many conflicts, are
// listed; past that each list ends with a line "……".
std::string import_summary(Lottery lottery, const ParsedDraws& parsed, const MergeReport& merged,
                           std::size_t most_listed = std::numeric_limits<std::size_t>::max());

}  // namespace numsieve::history
