/*
 * Turns a filled trend chart into words: a tab-separated table, its saved form, a title for a
 * range of rows, and spoken names for rows, columns and cells. The table is built once as UTF-8
 * with LF, and the saved form converts that same text. Row numbers that run past the last draw
 * stand for summary rows; subtracting chart.rows() gives the index that kTrendSummaryNames and
 * summary_figure share. The chart is only read, and its cells and summary must be filled
 * beforehand because they are indexed directly.
 */
#include "history/trend_text.h"

#include <algorithm>
#include <cstdio>

#include "common/gbk.h"
#include "history/backtest.h"
#include "history/backtest_text.h"
#include "history/history_problem.h"
#include "history/text_join.h"
#include "results/saved_file.h"

namespace numsieve::history {

// The case order must match kTrendSummaryNames, since callers pair the two by index. Any index
// outside 0..3 yields the current omission.
int summary_figure(const TrendSummary& s, int index) {
  switch (index) {
    case 0: return s.occurrences;
    case 1: return s.average_omission;
    case 2: return s.max_omission;
    case 3: return s.max_run;
    default: return s.current_omission;
  }
}

// Zero can serve as the mark for a shown value because a missing one counts from 1.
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
  // Both header lines begin with this text, so captions stay under their section titles.
  const std::string_view left = tests ? "期号\t日期\t开奖号\t试机号" : "期号\t日期\t开奖号";
  s += left;
  for (int c = 0; c < chart.columns(); ++c) {
    const TrendSection& section = chart.section_of(c);
    // Later columns of a section still get their tab, with an empty cell, to keep the two header
    // lines aligned.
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
    // These tabs step over the date and number cells, plus the test number when present; the loop
    // adds the tab before each figure.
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

std::string trend_title(const TrendChart& chart, Lottery lottery, int first, int end) {
  first = std::max(first, 0);
  end = std::min(end, chart.rows());
  std::string s = join("走势图：", lottery_name(lottery), "，", chart.title(), "，");
  // Returning here also keeps end - 1 below from indexing a chart without rows.
  if (end <= first) return s + "没有开奖记录";
  return s + join(std::to_string(chart.draws()[std::size_t(first)].issue), " – ",
                  std::to_string(chart.draws()[std::size_t(end - 1)].issue), " 期，共 ",
                  std::to_string(end - first), " 期");
}

// Recounts from the shown marks alone: a stored omission may include draws before `first`. For
// rows miss, show, show, miss, miss the result is 2 occurrences, longest run 2, longest omission
// 2, current omission 2 and average (5 - 2) / 3 = 1.
std::vector<TrendSummary> trend_summary(const TrendChart& chart, int first, int end) {
  first = std::max(first, 0);
  end = std::min(end, chart.rows());
  // An empty range gives n = 0, and every figure stays 0.
  const int n = std::max(end - first, 0);
  std::vector<TrendSummary> out(std::size_t(chart.columns()));
  for (int c = 0; c < chart.columns(); ++c) {
    TrendSummary& s = out[std::size_t(c)];
    int run = 0, missing = 0;
    for (int r = first; r < end; ++r) {
      if (chart.shows(r, c)) {
        ++s.occurrences;
        s.max_run = std::max(s.max_run, ++run);
        missing = 0;
      } else {
        run = 0;
        s.max_omission = std::max(s.max_omission, ++missing);
      }
    }
    // The draws since it last showed, within the rows (all of them when
    // it never did).
    s.current_omission = missing;
    s.average_omission = (n - s.occurrences) / (s.occurrences + 1);
  }
  return out;
}

std::string trend_column_name(const TrendChart& chart, int column) {
  if (column < 0 || column >= chart.columns()) return {};
  return join(chart.section_of(column).title, " ",
              panel::caption_of_tag(chart.tags[std::size_t(column)]));
}

std::string trend_row_name(const TrendChart& chart, int row) {
  if (row < 0) return {};
  if (row >= chart.rows()) {
    // With 12 draws, row 12 is k = 0 and row 16 is k = 4; row 17 gets an empty name.
    const int k = row - chart.rows();
    return k < 5 ? std::string(kTrendSummaryNames[k]) : std::string();
  }
  const Draw& d = chart.draws()[std::size_t(row)];
  char number[8];
  // The remainder has at most three digits and a sign, so it fits the buffer; 7 prints as 007.
  std::snprintf(number, sizeof number, "%03d", d.number % 1000);
  return join(std::to_string(d.issue), "期 ", d.date.empty() ? "" : d.date + " ", "开奖号 ",
              number);
}

std::string trend_cell_name(const TrendChart& chart, int row, int column) {
  if (row < 0 || column < 0 || column >= chart.columns() || row >= chart.rows() + 5) return {};
  const std::string value = trend_column_name(chart, column);
  if (row >= chart.rows()) {
    const int k = row - chart.rows();
    // These figures cover the whole chart, unlike those trend_summary counts for a range.
    return join(kTrendSummaryNames[k], " ", value, "：",
                std::to_string(summary_figure(chart.summary[std::size_t(column)], k)));
  }
  const std::string issue = std::to_string(chart.draws()[std::size_t(row)].issue) + "期 ";
  if (chart.shows(row, column)) return issue + value + "：开出";
  return issue + value + "：遗漏 " + std::to_string(chart.cell(row, column));
}

}  // namespace numsieve::history
