/*
 * Words a removal for the player: a count, a limited list of the draws, and a closing note that
 * depends on where they came from. The wording of a single draw is a function of its own, so other
 * texts can show a draw the same way.
 */
#include "history/removal_summary.h"

#include <algorithm>

#include "history/backtest_text.h"
#include "history/text_join.h"

namespace numsieve::history {

std::string stored_draw_text(const StoredDraw& d) {
  std::string s = draw_number_text(d.draw.number);
  if (!d.draw.date.empty()) s += join("，", d.draw.date);
  switch (d.origin) {
    case DrawOrigin::imported: break;
    case DrawOrigin::typed: s += "，手动改正"; break;
    case DrawOrigin::published: s += "，自动更新"; break;
  }
  return s;
}

std::string removal_summary(Lottery lottery, std::span<const StoredDraw> removed,
                            std::size_t most_listed) {
  std::string out = join(lottery_name(lottery), "：删除 ", std::to_string(removed.size()), " 期\n");
  for (std::size_t i = 0; i < removed.size() && i < most_listed; ++i)
    out += join("期号 ", std::to_string(removed[i].draw.issue), "：", stored_draw_text(removed[i]),
                "\n");
  // The sizes are unsigned, so the subtraction is done only when it cannot wrap: 25 removed with
  // 20 listed leaves 5.
  if (removed.size() > most_listed)
    out += join("……另有 ", std::to_string(removed.size() - most_listed), " 期，未列出\n");
  // Looks at all removed draws, so the note appears even when the published one fell among those
  // not listed.
  if (std::any_of(removed.begin(), removed.end(),
                  [](const StoredDraw& d) { return d.origin == DrawOrigin::published; }))
    out += "自动更新的开奖删除后，以后的自动更新不会再把它加回（导入文件可以）。\n";
  return out;
}

}  // namespace numsieve::history
