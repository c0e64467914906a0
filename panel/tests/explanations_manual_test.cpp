// The player's manual lists every explanation the window shows, word for
// word (docs/manual/selection.html, 条件和开关的说明).
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "panel/catalogue.h"
#include "panel/explanations.h"

namespace numsieve::panel {
namespace {

// Binary mode keeps the bytes as they are in the file. A page that cannot be opened gives an empty
// string, which the section check in the test then reports.
std::string manual_page() {
  std::ifstream in(std::string(NUMSIEVE_SOURCE_DIR) + "/docs/manual/selection.html",
                   std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The text goes in without HTML escaping, and the page must hold this markup byte for byte, with
// no line break inside the row.
std::string row(std::string_view name, std::string_view text) {
  return "<tr><td><span class=\"ui\">" + std::string(name) + "</span></td><td>" +
         std::string(text) + "</td></tr>";
}

TEST(ExplanationsInTheManual, EveryGroupAndSwitchIsListed) {
  const std::string page = manual_page();
  // Stops early, so that a missing page or section gives one message instead of one per row.
  ASSERT_NE(page.find("id=\"meanings\""), std::string::npos) << "no section 条件和开关的说明";
  for (const ConditionGroup* g : panel_order())
    EXPECT_NE(page.find(row(g->name, group_explanation(g->id))), std::string::npos)
        << g->name << ": the manual says otherwise (or nothing)";
  for (PanelSwitch s : kPanelSwitches)
    EXPECT_NE(page.find(row(switch_caption(s), switch_explanation(s))), std::string::npos)
        << switch_caption(s);
}

}  // namespace
}  // namespace numsieve::panel
