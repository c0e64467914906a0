/*
 * Turns scored recommendations into Chinese text in two shapes: a report holding two tab-separated
 * tables, and a single line without a line break. Both walk the rows and days in the order the
 * scoring left them and take each rate and its chance baseline from the same row, so the two texts
 * agree. When no day was scored, both return one fixed sentence before anything reads the first or
 * last day.
 */
#include "history/recommendation_text.h"

#include "history/backtest_text.h"
#include "history/text_join.h"

namespace numsieve::history {
namespace {

std::string n(long long v) { return std::to_string(v); }

// The everyone flag is tested first because the row over all providers carries an empty name too
// and would otherwise read as unsigned.
std::string who(const KindScore& row) {
  if (row.everyone) return "全部";
  return row.provider.empty() ? "未署名" : row.provider;
}

std::string digits_text(const std::vector<int>& digits) {
  std::string s;
  for (const int d : digits) s += char('0' + d);
  return s;
}

// Needs at least one day, since front() and back() of an empty vector are undefined. The days are
// oldest first, so these two give the span.
std::string range(const RecommendationScores& s) {
  return join("有开奖可对的最近 ", n((long long)s.days.size()), " 天（",
              s.days.front().recommendation.day, " – ", s.days.back().recommendation.day, "）");
}

constexpr std::string_view kNothingYet =
    "还没有能对上开奖的推荐（推荐要等当天带日期的开奖存入后才能评分）";

}  // namespace

std::string recommendations_text(const RecommendationScores& s, Lottery lottery) {
  if (s.days.empty()) return join("推荐命中：", lottery_name(lottery), "，", kNothingYet, "\n");
  std::string out = join("推荐命中：", lottery_name(lottery), "，", range(s), "\n", kScoreNote,
                         "\n\n推荐者\t类别\t天数\t次数\t命中\t命中率\t随机基线\n");
  for (const KindScore& row : s.rows)
    out +=
        join(who(row), "\t", kind_name(row.kind), "\t", n(row.days), "\t", n(row.tries), "\t",
             n(row.hits), "\t", percent_text(row.rate()), "\t", percent_text(row.baseline()), "\n");
  out += "\n日期\t推荐者\t开奖号\t胆码\t胆码对上\t大底注数\t大底含直选\t大底含组选\n";
  for (const DayScore& d : s.days) {
    // A day without a list leaves its three columns blank, which keeps "gave none" apart from
    // "gave one that missed". The tabs are still written, so the columns stay aligned.
    const bool base = d.base_numbers > 0;
    out +=
        join(d.recommendation.day, "\t",
             d.recommendation.provider.empty() ? "未署名" : d.recommendation.provider, "\t",
             draw_number_text(d.draw.number), "\t", digits_text(d.digits), "\t",
             d.digits.empty() ? "" : join(n(d.digits_shown), "/", n((long long)d.digits.size())),
             "\t", base ? n(d.base_numbers) : "", "\t", base ? (d.held_direct ? "是" : "否") : "",
             "\t", base ? (d.held_group ? "是" : "否") : "", "\n");
  }
  return out;
}

std::string recommendations_line(const RecommendationScores& s, Lottery lottery) {
  if (s.days.empty()) return join(lottery_name(lottery), "：", kNothingYet);
  std::string out = join(lottery_name(lottery), "，", range(s), "：");
  // Relies on the rows of one provider standing next to each other: a changed label opens a new
  // group. It starts empty, which who() never returns, so the first group gets no separator before
  // it.
  std::string current;
  bool first_of_provider = true;
  for (std::size_t i = 0; i < s.rows.size(); ++i) {
    const KindScore& row = s.rows[i];
    const std::string name = who(row);
    if (name != current) {
      if (!current.empty()) out += "；";
      out += name + " ";
      current = name;
      first_of_provider = true;
    }
    const std::string_view kind = row.kind == RecommendationKind::banker        ? "胆码"
                                  : row.kind == RecommendationKind::base_direct ? "大底直选"
                                                                                : "大底组选";
    out += join(first_of_provider ? "" : "，", kind, " ", percent_text(row.rate()), "（随机 ",
                percent_text(row.baseline()), "）");
    first_of_provider = false;
  }
  return out;
}

}  // namespace numsieve::history
