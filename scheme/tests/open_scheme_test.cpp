// The 方案 bar's line: which scheme the panel holds and whether it changed
// since it was opened or saved.
#include "scheme/open_scheme.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "panel/catalogue.h"

namespace numsieve::scheme {
namespace {

using panel::PanelState;

struct Case {
  const char* name;
  std::filesystem::path path;
  std::function<void(PanelState&)> change;  // applied to the panel after the open or save
  std::string expected;
};

TEST(OpenScheme, TheLineNamesTheSchemeAndMarksAChange) {
  const int sum_10 = panel::group(panel::GroupId::digit_sum).first + 10;
  const std::vector<Case> cases = {
      {"as created", {}, [](PanelState&) {}, "方案：未命名"},
      {"as created, then a click",
       {},
       [&](PanelState& s) { s.checked.set(std::size_t(sum_10)); },
       "方案：未命名（已修改）"},
      {"opened", u8"/home/玩家/方案/稳胆.numsieve", [](PanelState&) {}, "方案：稳胆"},
      {"opened, the type changed", u8"/home/玩家/方案/稳胆.numsieve",
       [](PanelState& s) { s.type = panel::NumberType::group; }, "方案：稳胆（已修改）"},
      {"opened, 大底 typed into", u8"稳胆.json",
       [](PanelState& s) { s.base = std::string("123 "); }, "方案：稳胆（已修改）"},
      {"opened, a click taken back", u8"稳胆.json",
       [&](PanelState& s) {
         s.checked.set(std::size_t(sum_10));
         s.checked.reset(std::size_t(sum_10));
       },
       "方案：稳胆"},
      {"a name with dots", "/tmp/a.b.numsieve", [](PanelState&) {}, "方案：a.b"},
      {"a file without a name", "/tmp/.numsieve", [](PanelState&) {}, "方案：.numsieve"},
  };
  for (const Case& c : cases) {
    PanelState now;
    now.base = std::string("例如");
    const OpenScheme open{c.path, now};
    c.change(now);
    EXPECT_EQ(open_scheme_text(open, now), c.expected) << c.name;
    EXPECT_EQ(scheme_changed(open, now), c.expected.ends_with("（已修改）")) << c.name;
  }
}

// The same text in another copy of the 大底 box is no change.
TEST(OpenScheme, AnEqualBaseTextIsNoChange) {
  PanelState saved;
  saved.base = std::string(100000, '1');
  PanelState now = saved;
  now.base = std::string(100000, '1');  // another text object, the same characters
  EXPECT_FALSE(scheme_changed({"x.numsieve", saved}, now));
  now.base = std::string(99999, '1') + "2";
  EXPECT_TRUE(scheme_changed({"x.numsieve", saved}, now));
}

}  // namespace
}  // namespace numsieve::scheme
