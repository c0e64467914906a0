// Numbers one bet a line: the bytes, and the way back through the 大底
// box's import, which gives the same numbers in the same order.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "panel/panel_state.h"
#include "results/import.h"
#include "results/listed_numbers.h"
#include "results/one_per_line.h"
#include "results/report.h"

namespace numsieve::results {
namespace {

TEST(OnePerLine, ThreeDigitsAndCrLfALine) {
  const std::vector<int> numbers = {7, 123, 990, 1000, -1};
  EXPECT_EQ(one_per_line(numbers), "007\r\n123\r\n990\r\n");
  EXPECT_EQ(one_per_line({}), "");
}

// A report grouped by 和值 (headings between the numbers): only its numbers
// are written, and the file imported into the 大底 box lists them again.
TEST(OnePerLine, AReportsNumbersComeBackThroughTheImport) {
  panel::PanelState s;
  s.classification = panel::Classification::digit_sum;
  const std::vector<std::string> result = {"103", "130", "203", "230", "007"};
  const std::string report = show_report(s, result);
  const std::string file = report_one_per_line(report);
  EXPECT_EQ(file, "103\r\n130\r\n203\r\n230\r\n007\r\n");
  const auto dir = std::filesystem::temp_directory_path() / "numsieve-one-per-line";
  std::filesystem::create_directories(dir);
  const auto path = dir / "bets.txt";
  std::ofstream(path, std::ios::binary) << file;
  auto imported = import_base_set(path);
  std::filesystem::remove_all(dir);
  ASSERT_TRUE(imported.ok()) << imported.error().message;
  EXPECT_EQ(listed_numbers(*imported).numbers, listed_numbers(report).numbers);
  EXPECT_EQ(listed_numbers(*imported).kind, ListedKind::numbers);
}

}  // namespace
}  // namespace numsieve::results
