/*
 * Feeds stored draws to a scheme's history conditions before the scheme is used. The lottery is
 * settled first, then the store is read whole, cut down to the draws the anchor or --as-of allows,
 * and the remainder is handed to the panel. The panel is changed in the last step, so an error
 * returned on the way comes before anchor_panel() has run.
 */
#include "cli/history_input.h"

#include "cli/error_line.h"
#include "cli/option_values.h"
#include "cli/store_access.h"
#include "history/anchored_draws.h"
#include "history/history_problem.h"

namespace numsieve::cli {

// The value tells whether draws were supplied: false means the scheme has no history conditions,
// true that the panel was anchored.
numsieve::Result<bool> resolve_history(panel::PanelState& state, const Arguments& args,
                                       std::optional<long long> as_of, std::string& err) {
  if (!state.has_history_conditions()) return false;
  auto asked = lottery_option(args);
  if (!asked) return asked.error();
  auto lottery = history::history_lottery(state, *asked);
  if (!lottery) return lottery.error();
  auto path = store_path_option(args);
  if (!path) return path.error();
  auto store = open_store(*path, StoreUse::read);
  if (!store) return store.error();
  if ((*store)->read_only())
    err += error_line((*store)->read_only()->message +
                      " (the draws are read; nothing can be imported)");
  // A count of -1 asks for every stored draw; the cut by issue follows below.
  auto stored = (*store)->last(*lottery, -1);
  if (!stored) return stored.error();
  if (stored->empty()) {
    history::HistoryProblem p;
    p.fault = history::HistoryFault::no_draws_stored;
    p.path = (*store)->path().string();
    p.lottery = *lottery;
    return history::history_error(std::move(p));
  }
  // An explicit as_of wins over the scheme's own anchor. It excludes its issue while the anchor
  // includes its own: as_of 2026155 ends at the draw before 2026155, anchor 2026155 ends with
  // 2026155 itself.
  const history::AnchoredDraws draws = as_of ? history::draws_before(*stored, *as_of)
                                       : state.anchor.set()
                                           ? history::draws_through(*stored, state.anchor.issue)
                                           : history::every_draw(*stored);
  if (draws.numbers.empty()) {
    history::HistoryProblem p;
    p.fault = history::HistoryFault::no_draws_before;
    p.path = (*store)->path().string();
    p.lottery = *lottery;
    // The message speaks of draws before an issue, so an inclusive anchor is raised by one:
    // nothing up to 2026154 reads as nothing before 2026155.
    p.issue = as_of ? *as_of : state.anchor.issue + 1;
    return history::history_error(std::move(p));
  }
  // Newer draws are worth a note only when the scheme's anchor made the cut; with as_of the caller
  // asked for it.
  if (!as_of && state.anchor.set()) {
    const std::string note = history::newer_draws_note(draws, *lottery);
    if (!note.empty()) err += error_line(note);
  }
  history::anchor_panel(state, *lottery, draws);
  return true;
}

}  // namespace numsieve::cli
