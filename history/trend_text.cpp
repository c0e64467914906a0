#include "history/trend_text.h"

#include <algorithm>

#include "common/gbk.h"
#include "history/backtest.h"
#include "history/backtest_text.h"
#include "history/history_problem.h"
#include "history/text_join.h"
#include "results/saved_file.h"

namespace numsieve::history {

int summary_figure(const TrendSummary& s, int index) {
  switch (index) {
    case 0: return s.occurrences;
    case 1: return s.average_omission;
    case 2: return s.max_omission;
    case 3: return s.max_run;
    default: return s.current_omission;
  }
}

std::string trend_cell_text(const TrendChart& chart, int row, int column) {
  const int omission = chart.cell(row, column);
  if (omission != 0) return std::to_string(omission);
  return join("[", panel::caption_of_tag(chart.tags[std::size_t(column)]), "]");
}

std::string trend_text(const TrendChart& chart, Lottery lottery) {
  std::string s = join("走势图：", lottery_name(lottery), "，", chart.title(), "，最近 ",
                       std::to_string(chart.rows()), " 期\n");
  s += join(kPastNotForecast, "\n\n");
  // The 试机号 has a column only in a chart with one.
  const bool tests = std::any_of(chart.draws().begin(), chart.draws().end(),
                                 [](const Draw& d) { return d.has_test_number(); });
  const std::string_view left = tests ? "期号\t日期\t开奖号\t试机号" : "期号\t日期\t开奖号";
  s += left;
  for (int c = 0; c < chart.columns(); ++c) {
    const TrendSection& section = chart.section_of(c);
    s += join("\t", c == section.first_column ? section.title : "");
  }
  s += join("\n", left);
  for (int tag : chart.tags) s += join("\t", panel::caption_of_tag(tag));
  s += "\n";
  for (int r = 0; r < chart.rows(); ++r) {
    const Draw& d = chart.draws()[std::size_t(r)];
    s += join(std::to_string(d.issue), "\t", d.date, "\t", draw_number_text(d.number));
    if (tests) s += join("\t", d.has_test_number() ? draw_number_text(d.test_number) : "");
    for (int c = 0; c < chart.columns(); ++c) s += join("\t", trend_cell_text(chart, r, c));
    s += "\n";
  }
  for (int k = 0; k < int(std::size(kTrendSummaryNames)); ++k) {
    s += join(kTrendSummaryNames[k], tests ? "\t\t\t" : "\t\t");
    for (const TrendSummary& summary : chart.summary)
      s += join("\t", std::to_string(summary_figure(summary, k)));
    s += "\n";
  }
  return s;
}

Result<std::string> trend_file(const TrendChart& chart, Lottery lottery) {
  auto gbk = utf8_to_gbk(results::to_crlf(trend_text(chart, lottery)));
  if (!gbk) {
    HistoryProblem p{HistoryFault::not_gbk};
    p.saved = SavedText::trend_chart;
    p.encoding = encoding_of(gbk.error());
    return history_error(std::move(p));
  }
  return std::move(gbk).value();
}

}  // namespace numsieve::history
