#pragma once
// The draws a panel's history conditions read, cut from the stored draws of
// its lottery: up to the anchor a scheme records, before the issue a run is
// for (run --as-of), or up to the newest. A scheme opened later reads the
// draws it was saved with, and says when the store holds newer ones.

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/result.h"
#include "history/draw.h"
#include "panel/panel_state.h"

namespace numsieve::history {

struct AnchoredDraws {
  std::vector<int> numbers;  // oldest first
  long long anchor = 0;      // the issue of the newest of them (0: none)
  int newer = 0;             // stored draws after it
  long long newest = 0;      // the newest issue stored
};

// `stored` holds every stored draw of the lottery, oldest first (by issue).
AnchoredDraws draws_through(std::span<const Draw> stored, long long issue);  // issue <= `issue`
AnchoredDraws draws_before(std::span<const Draw> stored, long long issue);   // issue < `issue`
AnchoredDraws every_draw(std::span<const Draw> stored);

// Gives the panel the draws and the anchor they end at.
void anchor_panel(panel::PanelState& state, Lottery lottery, const AnchoredDraws& draws);

// The lottery a panel's history conditions read: its anchor's, or `asked`
// when it has none. Errors: neither (history_needs_lottery), or `asked` is
// another than the anchor's (lottery_not_anchor).
Result<Lottery> history_lottery(const panel::PanelState& state, std::optional<Lottery> asked);

// What the window says of the draws read: "历史条件依据福彩3D第2026100期及以前的
// 开奖（共 1234 期）。", and the newer ones when there are.
std::string reading_text(const AnchoredDraws& draws, Lottery lottery);

// The sentences said when the store holds draws newer than the anchor: the
// command line's note (English, one line) and the window's (Chinese).
std::string newer_draws_note(const AnchoredDraws& draws, Lottery lottery);
std::string newer_draws_text(const AnchoredDraws& draws, Lottery lottery);

}  // namespace numsieve::history
