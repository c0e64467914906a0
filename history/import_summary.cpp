/*
 * Formats the results of parsing and merging as Chinese text for the player, changing neither: the
 * counts first, then refused lines and conflicts in the order they were gathered.
 */
#include "history/import_summary.h"

#include "history/backtest_text.h"
#include "history/text_join.h"

namespace numsieve::history {

std::string import_summary(Lottery lottery, const ParsedDraws& parsed, const MergeReport& merged,
                           std::size_t most_listed) {
  // All counts have to stay together before the first '\n': merge_read_list in published_draws.cpp
  // cuts the text there and keeps just this line as its summary.
  std::string out =
      join(lottery_name(lottery), "：读入 ", std::to_string(parsed.draws.size()), " 期，新增 ",
           std::to_string(merged.added), " 期，已有 ", std::to_string(merged.unchanged),
           " 期，冲突 ", std::to_string(merged.conflicts.size()), " 期，无法读取 ",
           std::to_string(parsed.rejected.size()), " 行\n");
  std::size_t listed = 0;
  for (const auto& r : parsed.rejected) {
    if (listed++ == most_listed) {
      out += "……\n";
      break;
    }
    out += join("第 ", std::to_string(r.line), " 行：", r.reason, "：", r.text, "\n");
  }
  listed = 0;
  for (const auto& c : merged.conflicts) {
    if (listed++ == most_listed) {
      out += "……\n";
      break;
    }
    out += join("期号 ", std::to_string(c.issue), "：已存 ", draw_number_text(c.stored),
                "，文件中为 ", draw_number_text(c.imported), "，未覆盖\n");
  }
  return out;
}

}  // namespace numsieve::history
