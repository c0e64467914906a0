// Writing schemes: load_scheme_text(save_scheme(s)) == s for every kind of
// control, and what is written reads as the format says.

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "panel/catalogue.h"
#include "scheme/scheme.h"

namespace {

using namespace numsieve;
using panel::PanelState;

// Looks the tag up by group and caption, as a user would name the button, so cases do not depend
// on tag numbers. Tag 0 means no such button and is never set. The fatal assertion leaves this
// helper only: the caller runs on with that button unchecked.
void check(PanelState& s, std::string_view group, std::string_view caption) {
  const int tag = panel::tag_of_caption(group, caption);
  ASSERT_NE(tag, 0) << group << " " << caption;
  s.checked.set(std::size_t(tag));
}

// The name does double duty: it becomes the suffix of the test's name, so it has to be unique in
// the suite and made of letters, digits and underscores.
struct SaveCase {
  std::string name;
  PanelState state;
};
// GoogleTest finds this by argument-dependent lookup; without it a failing case would be shown as
// a dump of the struct's bytes.
void PrintTo(const SaveCase& c, std::ostream* os) { *os << c.name; }

// Starts from a default PanelState, so a case differs from the initial panel only in what its edit
// sets. The plain function pointer takes lambdas without captures only.
SaveCase with(std::string name, void (*edit)(PanelState&)) {
  PanelState s;
  edit(s);
  return {std::move(name), s};
}

class SchemeRoundTrip : public testing::TestWithParam<SaveCase> {};

TEST_P(SchemeRoundTrip, ReadsBackTheSameState) {
  const std::string text = scheme::save_scheme(GetParam().state);
  auto back = scheme::load_scheme_text(text);
  ASSERT_TRUE(back.ok()) << back.error().message << "\n" << text;
  EXPECT_TRUE(back.value() == GetParam().state) << text;
}

// Each case moves one part of the panel away from its default, so a failure points at the key that
// was lost or changed. "initial" covers the opposite end, where nothing is there to write.
INSTANTIATE_TEST_SUITE_P(
    EveryControl, SchemeRoundTrip,
    testing::Values(with("initial", [](PanelState&) {}),
                    with("type_and_method",
                         [](PanelState& s) {
                           s.type = panel::NumberType::group3_group;
                           s.method = panel::Method::banker_drag;
                         }),
                    with("switches",
                         [](PanelState& s) {
                           s.exclude = s.random_pick = s.gold = s.intersect = s.to_straight = true;
                         }),
                    with("include_boxes",
                         [](PanelState& s) {
                           // The gap in the middle shows that each box is kept by its place and
                           // not as a count.
                           s.include = {true, false, true};
                         }),
                    with("checked_buttons",
                         [](PanelState& s) {
                           check(s, "和值", "10");
                           check(s, "大中小", "小中大");
                           check(s, "二码", "12");
                           check(s, "任意位和", "0");
                         }),
                    with("every_select_all",
                         [](PanelState& s) {
                           // A select_all of 0 marks a group without such a button. 组三对码 is left
                           // out because the loader refuses it in "select_all", so a state holding
                           // it could not be read back. Bits are numbered from tag 1000: tag 1003
                           // is bit 3.
                           for (const panel::ConditionGroup& g : panel::condition_groups())
                             if (g.select_all != 0 && g.name != "组三对码")
                               s.select_all.set(std::size_t(g.select_all - 1000));
                         }),
                    with("boxes",
                         [](PanelState& s) {
                           s.digits = "0123";
                           s.banker = "5";
                           s.drag = "6789";
                           // Mixed separators, a CRLF and a full-width comma: the text of a box
                           // has to come back byte for byte, not tidied.
                           s.base = "123 456\r\n789，012";
                           s.pick_count = "12";
                           // The blank second box has to be written, or "567" would move from
                           // index 2 to index 1 on reading.
                           s.compound = {"1234", "", "567", ""};
                           // Quotes, a line break and a backslash are the characters JSON has to
                           // escape inside a string.
                           s.single = "111 \"222\"\n\\333";
                         }),
                    with("position_none", [](PanelState& s) { s.position = -1; }),
                    with("position_units", [](PanelState& s) { s.position = 3; }),
                    with("classification",
                         [](PanelState& s) {
                           s.classification = panel::Classification::big_small_ratio;
                         }),
                    with("tolerance",
                         [](PanelState& s) {
                           check(s, "和值", "10");
                           s.tolerance = 2;
                         })),
    [](const testing::TestParamInfo<SaveCase>& i) { return i.param.name; });

TEST(SchemeRoundTrip, EveryButtonOfTheCatalogue) {
  PanelState s;
  // A group's range of tags may have gaps, so has_button decides which tags between first and last
  // are set.
  for (const panel::ConditionGroup& g : panel::condition_groups())
    for (int t = g.first; t <= g.last; ++t)
      if (panel::has_button(t)) s.checked.set(std::size_t(t));
  auto back = scheme::load_scheme_text(scheme::save_scheme(s));
  ASSERT_TRUE(back.ok()) << back.error().message;
  EXPECT_TRUE(back.value() == s);
}

TEST(SchemeRoundTrip, RandomPanels) {
  // The fixed seed repeats the same 200 panels on each run with the same standard library, so a
  // failure can be reproduced.
  std::mt19937 g(13);
  // Gives 0 to n - 1, so the argument is the number of choices and can be the size of the array
  // being indexed.
  auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(g); };
  for (int i = 0; i < 200; ++i) {
    PanelState s;
    for (int t = 1; t <= panel::kMaxTag; ++t)
      if (panel::has_button(t) && pick(5) == 0) s.checked.set(std::size_t(t));
    // Drawn independently of the buttons above, so a select-all often stands checked over a group
    // that is only partly checked, and the reverse.
    for (const panel::ConditionGroup& grp : panel::condition_groups())
      if (grp.select_all != 0 && grp.name != "组三对码" && pick(4) == 0)
        s.select_all.set(std::size_t(grp.select_all - 1000));
    s.type = panel::kNumberTypes[std::size_t(pick(6))];
    s.method = panel::kMethods[std::size_t(pick(4))];
    s.classification = panel::kClassifications[std::size_t(pick(6))];
    s.exclude = pick(2);
    s.gold = pick(2);
    s.include[std::size_t(pick(3))] = pick(2);
    // Maps 0..4 to -1..3, the whole range the loader accepts.
    s.position = pick(5) - 1;
    s.digits = std::to_string(pick(100000));
    // Fills one box of the four, so blank boxes before a filled one come up here too.
    s.compound[std::size_t(pick(4))] = std::to_string(pick(1000));
    // Covers 0..41, both ends included, which is the range the loader accepts.
    s.tolerance = pick(42);
    auto back = scheme::load_scheme_text(scheme::save_scheme(s));
    ASSERT_TRUE(back.ok()) << back.error().message;
    EXPECT_TRUE(back.value() == s) << scheme::save_scheme(s);
  }
}

// The anchor is written after every other key, and only beside a history
// condition: any other panel is the file it always was.
TEST(SchemeSave, TheAnchorGoesWithTheHistoryConditions) {
  PanelState s;
  check(s, "和值", "10");
  s.anchor = {"3d", 2026100};
  s.past = panel::PastDraws({123});
  const std::string without = scheme::save_scheme(s);
  // Compared as whole text, so indentation, one array entry per line and the final line break are
  // fixed as well. Anchor and draws are set already, yet neither shows.
  EXPECT_EQ(without, "{\n  \"checked\": {\n    \"和值\": [\n      \"10\"\n    ]\n  }\n}\n");
  // 重号 is the history condition that brings the anchor in; nothing else in the state changes
  // between the two saves.
  check(s, "重号", "0");
  EXPECT_EQ(scheme::save_scheme(s),
            "{\n  \"checked\": {\n    \"和值\": [\n      \"10\"\n    ],\n    \"重号\": [\n      "
            "\"0\"\n    ]\n  },\n  \"anchor\": {\n    \"lottery\": \"3d\",\n    \"issue\": "
            "2026100\n  }\n}\n");
  // The draws themselves stay in the store.
  const auto back = scheme::load_scheme_text(scheme::save_scheme(s));
  ASSERT_TRUE(back.ok());
  EXPECT_EQ(back->anchor, s.anchor);
  EXPECT_TRUE(back->past.empty());
}

TEST(SchemeSave, WritesOnlyWhatDiffersFromTheInitialPanel) {
  EXPECT_EQ(scheme::save_scheme(PanelState{}), "{}\n");
  PanelState s;
  check(s, "和值", "10");
  check(s, "和值", "11");
  s.type = panel::NumberType::group;
  s.tolerance = 1;
  // The keys stand in a fixed order, type before checked before tolerance, whatever order the
  // state was filled in.
  EXPECT_EQ(scheme::save_scheme(s),
            "{\n  \"type\": \"组选号\",\n  \"checked\": {\n    \"和值\": [\n      \"10\",\n      "
            "\"11\"\n    ]\n  },\n"
            "  \"tolerance\": 1\n}\n");
}

TEST(SchemeSave, BrokenUtf8InABoxStillGivesASchemeFile) {
  PanelState s;
  // The literal is split because a hex escape takes every hex digit that follows: joined, the 3
  // would become part of \xff.
  s.single = std::string(
      "12\xff"
      "3");
  auto back = scheme::load_scheme_text(scheme::save_scheme(s));
  ASSERT_TRUE(back.ok()) << back.error().message;
  // The bad byte comes back as U+FFFD, three bytes in UTF-8, so this is the one text here that
  // does not return unchanged: four bytes go in and six come out.
  EXPECT_EQ(back.value().single,
            "12\xEF\xBF\xBD"
            "3");
}

}  // namespace
