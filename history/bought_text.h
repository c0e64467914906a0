#pragma once
// 对奖 as bought as text (UTF-8, LF line breaks, columns separated by tabs):
// what numsieve-cli check --play prints and what the window shows and
// saves (as GBK with CR LF, byte for byte what `check --play ... --encoding
// gbk` prints).
//
//   对奖：福彩3D，最近 5 期（2026006 – 2026010），按组选投注，5 倍
//   号码 10 个：组选 3 注，每期 30 元（……）
//   奖金：组三 346 元，组六 173 元，按 5 倍；每注 2 元
//   (blank line)
//   期号  日期  开奖号  形态  中奖注数  奖金  中奖的号码
//   ...
//   (blank line)
//   合计：5 期，投入 150 元，中 1 注，奖金 865 元，盈亏 +715 元

#include <string>

#include "common/result.h"
#include "history/bought.h"
#include "history/draw.h"
#include "history/prize_check.h"

namespace numsieve::history {

std::string bought_check_text(const BoughtCheck& check, Lottery lottery, const DrawChoice& choice);
// The same as GBK bytes with CR LF line breaks (the saved file).
Result<std::string> bought_check_file(const BoughtCheck& check, Lottery lottery,
                                      const DrawChoice& choice);
// What the window shows above its table: the heading and the totals line,
// without the last line break.
std::string bought_check_summary(const BoughtCheck& check, Lottery lottery,
                                 const DrawChoice& choice);

// How the bets of a list count, in one line (without a line break): "号码
// 10 个：组选 3 注，每期 30 元（1 个号码不能按组选买（豹子），未计；……）".
std::string bought_list_line(const BoughtList& bought, int listed);

}  // namespace numsieve::history
