#pragma once
// The recommendations' scores as text (UTF-8, LF line breaks, tabs between
// the columns): what numsieve-cli recommendations prints, and the short
// paragraph the page " 今日信息 " shows.
//
//   推荐命中：福彩3D，有开奖可对的最近 28 天（2026-05-18 – 2026-06-14）
//   (the note on the past and on the chance baseline)
//   (blank line)
//   推荐者  类别  天数  次数  命中  命中率  随机基线
//   ...
//   (blank line)
//   日期  推荐者  开奖号  胆码  胆码对上  大底注数  大底含直选  大底含组选
//   ...

#include <string>
#include <string_view>

#include "history/draw.h"
#include "history/recommendations.h"

namespace numsieve::history {

inline constexpr std::string_view kScoreNote =
    "这是对过去推荐的统计，不是对未来的预测。随机基线：不看任何信息、随手选出同样多的胆码或号码，"
    "平均能有的命中率。";

std::string recommendations_text(const RecommendationScores& scores, Lottery lottery);

// One line for the page: "福彩3D，最近 28 天：张三 胆码 42.5%（随机 27.1%），大底直选
// 10.7%（随机 9.8%），大底组选 …；全部 …", or that nothing could be scored yet.
std::string recommendations_line(const RecommendationScores& scores, Lottery lottery);

}  // namespace numsieve::history
