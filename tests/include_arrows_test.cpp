// Every #include of the tree against the table of allowed arrows.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/include_arrows.h"

namespace numsieve::arrows {
namespace {
namespace fs = std::filesystem;

// One row of the rule table. `path` only has to look like a path in the tree, because the contents
// come from `text` and no file is opened here. `allowed` means that `violations` returns nothing.
struct Case {
  const char* name;
  const char* path;
  const char* text;
  bool allowed;
};
// googletest finds this by argument-dependent lookup, so a failing row prints its name instead of
// the struct's raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class IncludeRule : public testing::TestWithParam<Case> {};

// Compares only whether anything was found, not how many lines or their wording. The first message
// is printed, so a row refused by mistake shows the reason.
TEST_P(IncludeRule, Decides) {
  const auto found = violations(GetParam().path, GetParam().text);
  EXPECT_EQ(found.empty(), GetParam().allowed) << (found.empty() ? "" : found.front());
}

// The lambda turns each `name` into part of the test's name, so names must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, IncludeRule,
    testing::Values(
        Case{"engine_sees_panel", "engine/run.cpp", "#include \"panel/panel_state.h\"\n", true},
        Case{"engine_never_sees_the_model", "engine/run.cpp",
             "#include \"panel_model/panel_model.h\"\n", false},
        Case{"core_never_sees_the_window", "results/report.cpp",
             "#include \"shell/common/text_bridge.h\"\n", false},
        Case{"core_never_sees_qt", "history/draw.cpp", "  #include <QString>\n", false},
        Case{"window_sees_qt", "shell/frame/main_window.cpp", "#include <QWidget>\n", true},
        Case{"window_sees_the_scheme_library", "shell/schemes/scheme_bar.cpp",
             "#include \"scheme/scheme.h\"\n", true},
        Case{"nothing_outside_cli_sees_cli", "shell/schemes/scheme_bar.cpp",
             "#include \"cli/options.h\"\n", false},
        Case{"scheme_never_sees_cli", "scheme/scheme.cpp", "#include \"cli/options.h\"\n", false},
        Case{"widgets_never_see_online", "shell/frame/main_window.cpp",
             "#include \"online/settings.h\"\n", false},
        Case{"widgets_never_see_the_online_pages", "shell/frame/main_window.cpp",
             "#include \"shell/online/online_side.h\"\n", false},
        Case{"online_pages_see_online", "shell/online/daily_page.cpp",
             "#include \"online/daily_info.h\"\n", true},
        Case{"online_pages_see_the_window", "shell/online/daily_page.cpp",
             "#include \"shell/common/text_bridge.h\"\n", true},
        Case{"online_core_never_sees_the_window", "online/fetch.cpp",
             "#include \"shell/common/dialogs.h\"\n", false},
        Case{"nothing_sees_app", "shell/frame/main_window.cpp", "#include \"app/startup.h\"\n",
             false},
        Case{"a_test_sees_the_model", "results/tests/keep_aside_test.cpp",
             "#include \"panel_model/panel_model.h\"\n", true},
        Case{"a_core_test_never_sees_the_window", "engine/tests/run_test.cpp",
             "#include \"shell/frame/main_window.h\"\n", false},
        Case{"cli_tests_see_cli", "cli/tests/options_test.cpp", "#include \"cli/options.h\"\n",
             true},
        Case{"the_line_is_named", "common/gbk.cpp", "// x\n\n#include \"engine/run.h\"\n", false},
        Case{"the_screen_reader_test_never_sees_qt", "tests/screen_reader/tree.cpp",
             "#include <QAccessible>\n", false},
        Case{"the_screen_reader_test_never_sees_the_window",
             "tests/screen_reader/screen_reader_test.cpp",
             "#include \"shell/conditions/condition_buttons.h\"\n", false},
        Case{"the_screen_reader_test_reads_the_catalogue",
             "tests/screen_reader/screen_reader_test.cpp", "#include \"panel/catalogue.h\"\n",
             true},
        Case{"local_and_system_headers_pass", "engine/tests/run_test.cpp",
             "#include \"reference/group_tests.h\"\n#include <vector>\n", true}),
    [](const testing::TestParamInfo<Case>& row) { return std::string(row.param.name); });

TEST(IncludeRule, NamesFileLineAndHeader) {
  const auto found = violations("common/gbk.cpp", "// x\n\n#include \"engine/run.h\"\n");
  // Fatal on purpose: found[0] below must not be read from an empty vector.
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0], "common/gbk.cpp:3: common may not include engine/run.h");
}

// Runs the same check over the real files under NUMSIEVE_SOURCE_DIR, which the build must define.
TEST(IncludeArrows, TheTreeKeepsThem) {
  const fs::path root = NUMSIEVE_SOURCE_DIR;
  size_t files = 0;
  std::vector<std::string> found;
  // Kept by hand: a new top folder goes unchecked until it is added here, and a listed folder that
  // does not exist makes the iterator throw, which fails the test.
  for (const char* folder :
       {"common", "panel", "engine", "panel_model", "results", "history", "scheme", "cli", "online",
        "vendor", "shell", "app", "bench", "fuzz", "tests"}) {
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
      const auto ext = entry.path().extension();
      // extension() gives only the last suffix, so a template such as config.h.in counts as ".in".
      if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h" && ext != ".in")) continue;
      std::ifstream in(entry.path(), std::ios::binary);
      std::stringstream text;
      text << in.rdbuf();
      // Relative and with forward slashes on every platform, the form the rows above use, as in
      // "engine/run.cpp".
      const auto relative = fs::relative(entry.path(), root).generic_string();
      for (auto& v : violations(relative, text.str())) found.push_back(std::move(v));
      ++files;
    }
  }
  // Without a lower bound, a walk that met almost no files would find no violations and pass.
  EXPECT_GT(files, 200u) << "the tree was not found at " << root;
  // ADD_FAILURE does not stop the test, so one run lists every forbidden line.
  for (const auto& v : found) ADD_FAILURE() << v;
}

}  // namespace
}  // namespace numsieve::arrows
