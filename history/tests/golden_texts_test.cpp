// The texts the window and numsieve-cli share, against recorded files: the
// saved backtest tables (GBK, CR LF, as 保存表格 writes them) and the import
// summary. NUMSIEVE_WRITE_GOLDEN=1 writes the files anew after a deliberate
// change of the text; read the difference before committing it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "history/backtest.h"
#include "history/backtest_text.h"
#include "history/import_summary.h"
#include "panel/catalogue.h"

namespace numsieve::history {
namespace {

std::string golden_path(const std::string& name) {
  return std::string(NUMSIEVE_HISTORY_GOLDEN) + "/" + name;
}

void expect_golden(const std::string& name, const std::string& bytes) {
  if (const char* w = std::getenv("NUMSIEVE_WRITE_GOLDEN"); w && std::string(w) == "1")
    std::ofstream(golden_path(name), std::ios::binary) << bytes;
  std::ifstream in(golden_path(name), std::ios::binary);
  ASSERT_TRUE(in) << "missing " << golden_path(name);
  std::stringstream recorded;
  recorded << in.rdbuf();
  EXPECT_EQ(bytes, recorded.str()) << name;
}

std::vector<Draw> draws_of(std::initializer_list<int> numbers) {
  std::vector<Draw> d;
  long long issue = 2026001;
  for (const int n : numbers) d.push_back({issue++, "", n});
  return d;
}

TEST(GoldenTexts, SavedBacktestTables) {
  panel::PanelState s;
  for (const char* sum : {"6", "15"})
    s.checked.set(std::size_t(panel::tag_of_caption("和值", sum)));
  for (const char* span : {"2", "3", "6"})
    s.checked.set(std::size_t(panel::tag_of_caption("跨度", span)));
  panel::RandomSource random(1);
  const auto draws = draws_of({123, 456, 112, 789, 0, 258, 330, 907, 141, 555, 24, 699});
  const Backtest bt = run_backtest(s, draws, random);
  const auto file = backtest_tables_file(bt, Lottery::fc3d);
  ASSERT_TRUE(file.ok()) << file.error().message;
  EXPECT_EQ(file->find('\n'), file->find("\r\n") + 1) << "CR LF line breaks";
  expect_golden("backtest_tables.txt", *file);
}

TEST(GoldenTexts, ImportSummary) {
  ParsedDraws parsed;
  parsed.draws = draws_of({123, 456, 789});
  for (int line = 2; line <= 5; ++line)
    parsed.rejected.push_back({line, "没有开奖号码", "第" + std::to_string(line) + "行"});
  MergeReport merged;
  merged.added = 2;
  merged.unchanged = 0;
  merged.conflicts = {{2026003, 789, 788}};
  expect_golden("import_summary_all.txt", import_summary(Lottery::pl3, parsed, merged));
  expect_golden("import_summary_two.txt", import_summary(Lottery::pl3, parsed, merged, 2));
}

}  // namespace
}  // namespace numsieve::history
