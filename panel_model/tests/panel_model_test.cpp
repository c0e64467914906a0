// The panel handlers as model operations: select-alls kept in step, the
// select-all clicks, 包含 colours, method and switch handlers, input pages,
// enabled rows, reset, the state a scheme file starts from, and the observer.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "panel_model/panel_model.h"

namespace numsieve::panel {

// Select-all rows of the catalogue print as the control's name.
void PrintTo(const SelectAll& sa, std::ostream* os) { *os << sa.name; }

namespace {

// Table rows print as their name in test listings and failures.
template <typename Row>
requires requires(const Row& r) { r.id; }
// The constraint keeps this template to row types that have an id member. The case structs below
// also bring their own plain PrintTo, and for those overload resolution prefers the non-template
// function, so the two do not clash.
void PrintTo(const Row& row, std::ostream* os) { *os << row.id; }

using Step = std::function<void(PanelModel&)>;

// Buttons by their group and caption, as the panel shows them.
int tag(std::string_view group, std::string_view caption) {
  // The expectation is not fatal and the value is returned all the same, so a misspelt caption is
  // reported with its group and caption instead of passing quietly as a click on nothing. The
  // parameter tables below call this too, outside the body of a test.
  const int t = tag_of_caption(group, caption);
  EXPECT_GT(t, 0) << group << " " << caption;
  return t;
}
// The group has to exist, because the result of the lookup is dereferenced without a check; the
// same goes for tags_of and the by-name count_checked.
int all_of(std::string_view group) { return group_by_name(group)->select_all; }
// A group's buttons in tag order, from caption `first` to `last` (all by default).
std::vector<int> tags_of(std::string_view group, std::string_view first = {},
                         std::string_view last = {}) {
  const ConditionGroup& g = *group_by_name(group);
  std::vector<int> v;
  // An empty `first` starts the collection at once. Otherwise tags are passed over until the
  // caption matches, and that button is already included because the flag is set before the push.
  bool in = first.empty();
  for (int t = g.first; t <= g.last; ++t) {
    // Tags inside a group's range that have no button are left out, so the list can be replayed as
    // clicks without holding numbers the model would ignore.
    if (!has_button(t)) continue;
    if (caption_of_tag(t) == first) in = true;
    if (in) v.push_back(t);
    // The test comes after the push, so `last` is included: tags_of("和值", "0", "26") gives 27 tags
    // and leaves out only the button 27 of that row. With an empty `last` the loop normally runs
    // to the end of the group.
    if (caption_of_tag(t) == last) break;
  }
  return v;
}

// Order and duplicates are kept on purpose, since a tag that occurs twice is a second click that
// takes the first one back. Joining the whole 和值 row with the tag of 9 gives 28 clicks that check
// the row and a 29th that unchecks 9.
std::vector<int> join(std::initializer_list<std::vector<int>> parts) {
  std::vector<int> v;
  for (const auto& p : parts) v.insert(v.end(), p.begin(), p.end());
  return v;
}

// A click as the window forwards it: select-all tags go to their own handler.
void click(PanelModel& m, int tag) {
  // Condition buttons have tags up to kMaxTag and select-alls have tags from 1001, so one
  // comparison tells them apart: 51 goes to press_condition and 1004 to click_select_all. This
  // lets the tables below mix both kinds in one list.
  if (tag > kMaxTag)
    m.click_select_all(tag);
  else
    m.press_condition(tag);
}

// The steps act on one and the same panel, one after the other, and several tables depend on that:
// the input page and the enabled rows follow from the order of the actions and not just from the
// final switches.
void run(PanelModel& m, const std::vector<Step>& steps) {
  for (const Step& s : steps) s(m);
}

// Both ends are included, so a group's first and last tag can be passed as they are.
int count_checked(const PanelModel& m, int first, int last) {
  int n = 0;
  for (int t = first; t <= last; ++t) n += m.is_checked(t) ? 1 : 0;
  return n;
}
// The checked buttons of one group.
int count_checked(const PanelModel& m, std::string_view group) {
  const ConditionGroup& g = *group_by_name(group);
  return count_checked(m, g.first, g.last);
}

// The value is captured by copy because the step is stored in a parameter table and runs long
// after this call has returned. The other step makers below do the same.
Step method(Method x) {
  return [x](PanelModel& m) { m.choose_method(x); };
}
Step exclude(bool on) {
  return [on](PanelModel& m) { m.set_exclude(on); };
}
Step random_pick(bool on) {
  return [on](PanelModel& m) { m.set_random_pick(on); };
}
Step gold(bool on) {
  return [on](PanelModel& m) { m.set_gold(on); };
}
// The list is copied into the step, and its tags are clicked in the given order through click(),
// so they are subject to the same refusals as a user's clicks: a tag in a greyed row has no effect
// here either.
Step clicks(std::vector<int> tags) {
  return [tags](PanelModel& m) {
    for (int t : tags) click(m, t);
  };
}
// A ready-made step and not a maker like exclude(true), so the tables name it without parentheses.
const Step reset = [](PanelModel& m) { m.reset_panel(); };

// Compares field by field instead of with one operator==, so a failure names the field that
// differs and the remaining fields are still compared. A field takes part only if it has a line
// here; tolerance, for one, is checked by separate expectations in the tests that need it.
void expect_same_state(const PanelState& a, const PanelState& b) {
  EXPECT_EQ(a.checked, b.checked);
  EXPECT_EQ(a.select_all, b.select_all);
  EXPECT_EQ(a.type, b.type);
  EXPECT_EQ(a.method, b.method);
  EXPECT_EQ(a.exclude, b.exclude);
  EXPECT_EQ(a.random_pick, b.random_pick);
  EXPECT_EQ(a.gold, b.gold);
  EXPECT_EQ(a.include, b.include);
  EXPECT_EQ(a.digits, b.digits);
  EXPECT_EQ(a.banker, b.banker);
  EXPECT_EQ(a.drag, b.drag);
  EXPECT_EQ(a.position, b.position);
  EXPECT_EQ(a.base, b.base);
  EXPECT_EQ(a.intersect, b.intersect);
  EXPECT_EQ(a.to_straight, b.to_straight);
  EXPECT_EQ(a.pick_count, b.pick_count);
  EXPECT_EQ(a.compound, b.compound);
  EXPECT_EQ(a.single, b.single);
  EXPECT_EQ(a.classification, b.classification);
}

// Turns the id of a row into the last part of the test's name. GoogleTest accepts only letters,
// digits and underscores there and wants the names unique within a suite, so the ids have to keep
// to that.
template <typename Case>
std::string case_name(const testing::TestParamInfo<Case>& row) {
  return row.param.id;
}

// --- the main window's panel ----------------------------------------------

TEST(PanelModelStart, MainWindowPanel) {
  // The model keeps working with this object after construction, as reset_panel reseeds it, so it
  // is declared before the model and outlives it. The seed 1 has no bearing on what is expected
  // here.
  RandomSource random(1);
  PanelModel m(random);
  const PanelState s = m.snapshot();
  // The digit sequence and 大底 boxes start empty: their examples are hints
  // the window draws, never digits or numbers.
  EXPECT_EQ(s.digits, "");
  EXPECT_EQ(s.base, "");
  // A default-constructed PanelState has to describe the fresh panel. Other tests rely on this
  // when they open PanelState{} to get back to an empty panel.
  expect_same_state(s, PanelState{});
  EXPECT_EQ(m.input_page(), kInputHidden);
  EXPECT_TRUE(m.banker_rows_enabled());
  EXPECT_FALSE(m.gold_panel_enabled());
  EXPECT_FALSE(m.kept_aside_once());
  EXPECT_EQ(m.select_all_colours(all_of("二码")), ButtonColours::exclusion);
  EXPECT_EQ(m.select_all_colours(all_of("百位")), ButtonColours::standard);
  // The first and the last button of each red row stand for the whole row. The row 胆码 is checked
  // after the loop as the counterpart that starts in standard colours.
  for (int t :
       {tag("二码", "01"), tag("二码", "89"), tag("废码", "0"), tag("废码", "9"),
        tag("组三对码", "00"), tag("组三对码", "99"), tag("组三单码", "0"), tag("组三单码", "9")})
    EXPECT_EQ(m.store().button(t)->colours, ButtonColours::exclusion) << t;
  EXPECT_EQ(m.store().button(tag("胆码", "0"))->colours, ButtonColours::standard);
}

// --- select-alls kept in step by clicks --------------------------------------

struct StepCase {
  // One list of clicks on a fresh panel and the state of one select-all afterwards. The id doubles
  // as the test's name.
  const char* id;
  // Applied before the clicks, because the rows of the 金选 panel ignore clicks while it is off; two
  // of the cases depend on exactly that.
  bool gold;
  std::vector<int> clicks;
  // The tag of the select-all to look at, which need not belong to the row clicked last: clicks in
  // 组三对码 are judged by the select-all of 二码.
  int select_all;
  bool expected;
};
void PrintTo(const StepCase& c, std::ostream* os) { *os << c.id; }

class SelectAllFollowsClicks : public testing::TestWithParam<StepCase> {};

TEST_P(SelectAllFollowsClicks, AfterTheClicks) {
  const StepCase& c = GetParam();
  RandomSource random(1);
  PanelModel m(random);
  m.set_gold(c.gold);
  for (int t : c.clicks) click(m, t);
  EXPECT_EQ(m.is_select_all_checked(c.select_all), c.expected);
  // The snapshot is asked as well, so that the live model and the copy handed out for a run cannot
  // disagree about the select-all.
  EXPECT_EQ(m.snapshot().is_select_all_checked(c.select_all), c.expected);
}

// The select-all of 二码 sets just its 45 buttons when clicked, but a later click in 二码 or 组三对码
// recomputes it over 55, the 45 and the ten 组三对码. So after the select-all, unchecking and
// rechecking 01 leaves it off while the ten are unchecked, and on when they were checked first.
// All 45 by hand are not enough either, and the tenth 组三对码 completes the 55.
INSTANTIATE_TEST_SUITE_P(
    PanelModel, SelectAllFollowsClicks,
    testing::Values(
        StepCase{"LastDigitSumButtonTurnsItOn", false, tags_of("和值"), all_of("和值"), true},
        StepCase{"OneDigitSumButtonShort", false, tags_of("和值", "0", "26"), all_of("和值"),
                 false},
        StepCase{"UncheckingOneDigitSumTurnsItOff", false,
                 join({tags_of("和值"), {tag("和值", "9")}}), all_of("和值"), false},
        StepCase{"SelectAllThenUncheckOne",
                 false,
                 {all_of("和值"), tag("和值", "0")},
                 all_of("和值"),
                 false},
        StepCase{"SelectAllThenUncheckAndRecheck",
                 false,
                 {all_of("和值"), tag("和值", "0"), tag("和值", "0")},
                 all_of("和值"),
                 true},
        StepCase{"HundredsZeroOnLastTag", false, tags_of("百位"), all_of("百位"), true},
        StepCase{"PairSelectAllThenPairClickWithoutTrioPairs",
                 false,
                 {all_of("二码"), tag("二码", "01"), tag("二码", "01")},
                 all_of("二码"),
                 false},
        StepCase{
            "PairSelectAllThenPairClickWithTrioPairs", false,
            join({tags_of("组三对码"), {all_of("二码"), tag("二码", "01"), tag("二码", "01")}}),
            all_of("二码"), true},
        StepCase{"AllPairsByHandWithoutTrioPairs", false, tags_of("二码"), all_of("二码"), false},
        StepCase{"LastTrioPairCompletesThe55", false, join({{all_of("二码")}, tags_of("组三对码")}),
                 all_of("二码"), true},
        StepCase{"UncheckingATrioPairTurnsItOff", false,
                 join({tags_of("组三对码"), {all_of("二码"), tag("组三对码", "55")}}),
                 all_of("二码"), false},
        StepCase{"Group3HighLowInDisplayOrder",
                 true,
                 {tag("组三高低形态", "低高高"), tag("组三高低形态", "高低低"),
                  tag("组三高低形态", "低高低"), tag("组三高低形态", "高低高"),
                  tag("组三高低形态", "低低高"), tag("组三高低形态", "高高低")},
                 all_of("组三高低形态"),
                 true},
        StepCase{"AnyPairSumBothLines", true, tags_of("任意位和"), all_of("任意位和"), true},
        StepCase{"GoldPanelIgnoresClicksWhileOff", false, tags_of("百十合"), all_of("百十合"),
                 false},
        StepCase{
            "GoldSelectAllIgnoredWhileOff", false, {all_of("百十合")}, all_of("百十合"), false}),
    case_name<StepCase>);

TEST(PanelModelClicks, GoldPanelButtonsCannotBeClickedWhileOff) {
  RandomSource random(1);
  PanelModel m(random);
  m.press_condition(tag("百十合", "0"));
  m.click_select_all(all_of("百十合"));
  // The range is counted as a whole, so buttons set by the refused select-all click would show up
  // as well as the single one.
  EXPECT_EQ(count_checked(m, 301, 530), 0);
  m.set_gold(true);
  m.press_condition(tag("百十合", "0"));
  EXPECT_TRUE(m.is_checked(tag("百十合", "0")));
  m.set_gold(false);  // values stay, but the panel is closed
  EXPECT_TRUE(m.is_checked(tag("百十合", "0")));
  EXPECT_TRUE(m.snapshot().is_checked(tag("百十合", "0")));
  EXPECT_FALSE(m.snapshot().gold);
  EXPECT_FALSE(m.is_clickable(tag("百十合", "0")));
  // An accepted click would toggle the checked button off, so finding it still checked shows that
  // the click was refused.
  m.press_condition(tag("百十合", "0"));
  EXPECT_TRUE(m.is_checked(tag("百十合", "0")));
}

// Clicks in rows without a select-all leave every select-all alone, even when
// the select-alls do not match their rows (a scheme file may say so).
struct NoStepCase {
  const char* id;
  int tag;
};
void PrintTo(const NoStepCase& c, std::ostream* os) { *os << c.id; }

class ClickChangesNoSelectAll : public testing::TestWithParam<NoStepCase> {};

TEST_P(ClickChangesNoSelectAll, EverySelectAllStaysChecked) {
  // The state contradicts itself on purpose: every select-all bit is set while no button is
  // checked. Recomputing any select-all from its row would clear it, so a single needless update
  // becomes visible. The 金选 switch is on so that no tag of the table is refused because that panel
  // is closed.
  PanelState s;
  s.gold = true;
  s.select_all.set();
  RandomSource random(1);
  PanelModel m(random, s);
  m.press_condition(GetParam().tag);
  EXPECT_TRUE(m.is_checked(GetParam().tag));
  for (const SelectAll& sa : select_alls()) EXPECT_TRUE(m.is_select_all_checked(sa.tag)) << sa.tag;
}

INSTANTIATE_TEST_SUITE_P(PanelModel, ClickChangesNoSelectAll,
                         testing::Values(NoStepCase{"Dead", 240}, NoStepCase{"Banker", 259},
                                         NoStepCase{"TrioSingle", 270},
                                         NoStepCase{"TrioFeature", 316}, NoStepCase{"Link", 222},
                                         NoStepCase{"LinkPlace", 318},
                                         NoStepCase{"LinkOddEven", 321},
                                         NoStepCase{"LinkHighLow", 324}),
                         case_name<NoStepCase>);

// The counterpart that gives the parameterised test above its meaning. From the same contradictory
// state, a click on 百位 5 leaves that row incomplete and turns its select-all off, while the
// select-all of 十位, whose row is just as empty, stays on because only the clicked row is
// recomputed.
TEST(PanelModelClicks, SameFixtureAClickInASelectAllRowUnchecksIt) {
  PanelState s;
  s.select_all.set();
  RandomSource random(1);
  PanelModel m(random, s);
  m.press_condition(tag("百位", "5"));
  EXPECT_FALSE(m.is_select_all_checked(all_of("百位")));
  EXPECT_TRUE(m.is_select_all_checked(all_of("十位")));
}

// --- select-all clicks -------------------------------------------------------

class SelectAllClick : public testing::TestWithParam<SelectAll> {};

// Runs once for each select-all in the catalogue.
TEST_P(SelectAllClick, SetsExactlyItsGroupAndClearsItAgain) {
  const SelectAll& sa = GetParam();
  // The group is found through the first tag the select-all lists, and the fatal check below is
  // needed because the pointer is dereferenced in the loop.
  const ConditionGroup* g = group_of_tag(sa.first);
  ASSERT_NE(g, nullptr);
  RandomSource random(1);
  PanelModel m(random);
  // Needed for the select-alls of the 金选 panel, which would otherwise ignore both clicks.
  m.set_gold(true);
  m.click_select_all(sa.tag);
  EXPECT_TRUE(m.is_select_all_checked(sa.tag));
  // Looks at the whole tag range and not just at the group, so a button set in a neighbouring row
  // fails too. For 二码 this means its own 45 buttons and none of the 组三对码. The fatal assertion
  // stops at the first wrong tag instead of listing hundreds.
  for (int t = 1; t <= kMaxTag; ++t) ASSERT_EQ(m.is_checked(t), g->contains(t)) << "tag " << t;
  m.click_select_all(sa.tag);
  EXPECT_FALSE(m.is_select_all_checked(sa.tag));
  EXPECT_EQ(count_checked(m, 1, kMaxTag), 0);
}

// The cases come from the catalogue itself, so a select-all added there is tested without a change
// here, provided its name is unique and fit for a test name.
INSTANTIATE_TEST_SUITE_P(PanelModel, SelectAllClick, testing::ValuesIn(select_alls()),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(PanelModelClicks, PairSelectAllLeavesTrioPairsAsTheyAre) {
  RandomSource random(1);
  PanelModel m(random);
  // Checks 00 to 44, five of the ten. With a part of the row checked, both setting and clearing it
  // by mistake would change the count of 5.
  for (int t : tags_of("组三对码", "00", "44")) m.press_condition(t);
  m.click_select_all(all_of("二码"));
  EXPECT_EQ(count_checked(m, "二码"), 45);
  EXPECT_EQ(count_checked(m, "组三对码"), 5);
  m.click_select_all(all_of("二码"));
  EXPECT_EQ(count_checked(m, "二码"), 0);
  EXPECT_EQ(count_checked(m, "组三对码"), 5);
}

TEST(PanelModelClicks, LinkButtonsOnlyToggle) {
  RandomSource random(1);
  PanelModel m(random);
  m.press_condition(tag("连号", "连号"));
  EXPECT_TRUE(m.is_checked(tag("连号", "连号")));
  m.press_condition(tag("连号", "连号"));
  EXPECT_FALSE(m.is_checked(tag("连号", "连号")));
}

TEST(PanelModelClicks, TagsWithoutAControlAreIgnored) {
  RandomSource random(1);
  PanelModel m(random);
  int calls = 0;
  m.set_observer([&](std::uint32_t) { ++calls; });
  // These numbers lie below the first tag, in gaps between the tags in use and above the last of
  // them. The observer has to stay silent too: an ignored click is no change and must not cause a
  // redraw.
  for (int t : {-1, 0, 225, 280, 300, 313, 325, 456, 491, 531, 999}) m.press_condition(t);
  for (int t : {0, 1000, 1030, 1035, 1039, 5000}) m.click_select_all(t);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(count_checked(m, 1, kMaxTag), 0);
}

// --- 包含 boxes ---------------------------------------------------------------

struct IncludeCase {
  // One 包含 box and the row of buttons whose colours it switches.
  const char* id;
  IncludeBox box;
  // The tags of the row, both ends included.
  int first, last;
  // True for the 二码 box alone: the select-all of 二码 takes its colours from that box, even though
  // the 组三对码 count towards its checked state.
  bool pair_select_all_follows;
};
void PrintTo(const IncludeCase& c, std::ostream* os) { *os << c.id; }

class IncludeBoxColours : public testing::TestWithParam<IncludeCase> {};

TEST_P(IncludeBoxColours, CheckedGivesStandardUncheckedExclusion) {
  const IncludeCase& c = GetParam();
  RandomSource random(1);
  PanelModel m(random);
  // The row's first button is checked beforehand so that the painted colours of a checked button
  // can be compared with those of its unchecked neighbour further down.
  m.press_condition(c.first);
  m.click_include_box(c.box);
  EXPECT_TRUE(m.snapshot().is_included(c.box));
  // The range spans the three rows that have a box and whatever lies between them, to show that a
  // box recolours its own row only. For the 二码 box, tags 177 to 221 turn standard while 260 to 279
  // keep the exclusion colours.
  for (int t = 177; t <= 279; ++t) {
    const ConditionButton* b = m.store().button(t);
    if (!b || b->group->colours != ButtonColours::exclusion) continue;  // only the red rows
    bool in_row = t >= c.first && t <= c.last;
    EXPECT_EQ(b->colours, in_row ? ButtonColours::standard : ButtonColours::exclusion)
        << "tag " << t;
  }
  EXPECT_EQ(m.select_all_colours(all_of("二码")),
            c.pair_select_all_follows ? ButtonColours::standard : ButtonColours::exclusion);
  // The checked button paints green on black now.
  EXPECT_EQ(m.button_colours(c.first).background, (Rgb{0, 255, 0}));
  EXPECT_EQ(m.button_colours(c.first + 1).background, kUncheckedBackground);

  // The second click takes the box off again. The first button is still checked, so its background
  // goes from green to red and not to the unchecked one.
  m.click_include_box(c.box);
  EXPECT_FALSE(m.snapshot().is_included(c.box));
  for (int t = c.first; t <= c.last; ++t)
    EXPECT_EQ(m.store().button(t)->colours, ButtonColours::exclusion) << "tag " << t;
  EXPECT_EQ(m.select_all_colours(all_of("二码")), ButtonColours::exclusion);
  EXPECT_EQ(m.button_colours(c.first).background, (Rgb{255, 0, 0}));
  EXPECT_EQ(m.button_colours(c.first).text, (Rgb{255, 255, 0}));
}

INSTANTIATE_TEST_SUITE_P(
    PanelModel, IncludeBoxColours,
    testing::Values(IncludeCase{"Pair", IncludeBox::pair, 177, 221, true},
                    IncludeCase{"TrioPair", IncludeBox::trio_pair, 260, 269, false},
                    IncludeCase{"TrioSingle", IncludeBox::trio_single, 270, 279, false}),
    case_name<IncludeCase>);

// --- methods: position rows ---------------------------------------------------

struct UniformCase {
  // A method chosen on a panel whose position rows are partly checked, and whether it makes them
  // uniform.
  const char* id;
  Method method;
  bool select_all_on;  // 1001 and 1003 as given, 1002 the opposite
  bool uniform;        // false: the method leaves the rows alone
};
void PrintTo(const UniformCase& c, std::ostream* os) { *os << c.id; }

class PositionRows : public testing::TestWithParam<UniformCase> {};

TEST_P(PositionRows, FollowTheirSelectAlls) {
  const UniformCase& c = GetParam();
  PanelState s;
  // Tags 3, 5 and 10 lie in 百位, 12 and 14 in 十位 and 21 in 个位. The counts 3, 2 and 1 differ, so
  // rows that were changed or mixed up can be told from rows left alone.
  for (int t : {3, 5, 10, 12, 14, 21}) s.checked.set(static_cast<std::size_t>(t));
  // Bit n stands for the select-all with tag 1000 + n. The middle row gets the opposite value, so
  // a method that copied one select-all to all three rows would fail.
  s.select_all.set(1, c.select_all_on);
  s.select_all.set(2, !c.select_all_on);
  s.select_all.set(3, c.select_all_on);
  RandomSource random(1);
  PanelModel m(random, s);
  m.choose_method(c.method);
  // A uniform row is either full or empty according to its own select-all. With the select-alls
  // on, off and on, the counts 3, 2 and 1 become 10, 0 and 10.
  if (c.uniform) {
    EXPECT_EQ(count_checked(m, "百位"), c.select_all_on ? 10 : 0);
    EXPECT_EQ(count_checked(m, "十位"), c.select_all_on ? 0 : 10);
    EXPECT_EQ(count_checked(m, "个位"), c.select_all_on ? 10 : 0);
  } else {
    EXPECT_EQ(count_checked(m, "百位"), 3);
    EXPECT_EQ(count_checked(m, "十位"), 2);
    EXPECT_EQ(count_checked(m, "个位"), 1);
  }
  // The select-alls themselves do not change.
  EXPECT_EQ(m.is_select_all_checked(all_of("百位")), c.select_all_on);
  EXPECT_EQ(m.is_select_all_checked(all_of("十位")), !c.select_all_on);
  EXPECT_EQ(m.is_select_all_checked(all_of("个位")), c.select_all_on);
}

INSTANTIATE_TEST_SUITE_P(
    PanelModel, PositionRows,
    testing::Values(UniformCase{"BankerDragSelectAllOff", Method::banker_drag, false, true},
                    UniformCase{"BankerDragSelectAllOn", Method::banker_drag, true, true},
                    UniformCase{"FreeDigitsSelectAllOff", Method::free_digits, false, true},
                    UniformCase{"FreeDigitsSelectAllOn", Method::free_digits, true, true},
                    UniformCase{"PositionalLeavesThem", Method::positional, false, false},
                    UniformCase{"BaseSetLeavesThem", Method::base_set, true, false}),
    case_name<UniformCase>);

// --- methods and switches: 胆码/废码 rows -------------------------------------

TEST(PanelModelMethods, BankerDragUnchecksBankerKeepsDeadAndGreysBothRows) {
  RandomSource random(1);
  PanelModel m(random);
  for (int t :
       {tag("废码", "1"), tag("废码", "5"), tag("胆码", "0"), tag("胆码", "5"), tag("胆码", "9")})
    m.press_condition(t);
  // The two rows are treated differently: the 胆码 buttons are unchecked, while the 废码 buttons keep
  // their marks and are merely closed to clicks.
  m.choose_method(Method::banker_drag);
  EXPECT_EQ(count_checked(m, "胆码"), 0);
  EXPECT_TRUE(m.is_checked(tag("废码", "1")));
  EXPECT_TRUE(m.is_checked(tag("废码", "5")));
  EXPECT_TRUE(m.snapshot().is_checked(tag("废码", "5")));  // still takes part in the run
  EXPECT_FALSE(m.banker_rows_enabled());
  // Presses checked and unchecked buttons alike. Had the clicks gone through, 废码 0 and 9 would be
  // on and 1 off, which makes three with the 5, so the count of 2 below shows that none did.
  for (int t :
       {tag("废码", "0"), tag("废码", "1"), tag("废码", "9"), tag("胆码", "0"), tag("胆码", "9")}) {
    EXPECT_FALSE(m.is_clickable(t)) << t;
    m.press_condition(t);
  }
  EXPECT_EQ(count_checked(m, "废码"), 2);
  EXPECT_EQ(count_checked(m, "胆码"), 0);
  EXPECT_TRUE(m.is_clickable(tag("百位", "1")));  // other rows stay usable

  // Another method opens the rows again. The marks kept in the meantime are ordinary ones, so
  // pressing 废码 1 now unchecks it.
  m.choose_method(Method::positional);
  m.press_condition(tag("胆码", "0"));
  m.press_condition(tag("废码", "1"));
  EXPECT_TRUE(m.is_checked(tag("胆码", "0")));
  EXPECT_FALSE(m.is_checked(tag("废码", "1")));
}

struct EnabledCase {
  // Steps on a fresh panel and whether the 胆码 and 废码 rows take clicks afterwards.
  const char* id;
  std::vector<Step> steps;
  bool enabled;
};
void PrintTo(const EnabledCase& c, std::ostream* os) { *os << c.id; }

class BankerRowsEnabled : public testing::TestWithParam<EnabledCase> {};

TEST_P(BankerRowsEnabled, AfterTheSteps) {
  RandomSource random(1);
  PanelModel m(random);
  run(m, GetParam().steps);
  EXPECT_EQ(m.banker_rows_enabled(), GetParam().enabled);
  EXPECT_EQ(m.is_clickable(tag("废码", "0")), GetParam().enabled);
  EXPECT_EQ(m.is_clickable(tag("胆码", "0")), GetParam().enabled);
}

// The last action that concerns the rows decides, so the result cannot be derived from the method
// and the switches alone. 胆拖 followed by 排除 on and off leaves the rows enabled, though the
// settings are the same as after 胆拖 alone, which disables them. Choosing 胆拖 while 排除 is on
// disables them again, and random pick and reset do not touch them.
INSTANTIATE_TEST_SUITE_P(
    PanelModel, BankerRowsEnabled,
    testing::Values(
        EnabledCase{"InitiallyEnabled", {}, true},
        EnabledCase{"BankerDragDisables", {method(Method::banker_drag)}, false},
        EnabledCase{"PositionalEnablesAgain",
                    {method(Method::banker_drag), method(Method::positional)},
                    true},
        EnabledCase{"FreeDigitsEnablesAgain",
                    {method(Method::banker_drag), method(Method::free_digits)},
                    true},
        EnabledCase{
            "BaseSetEnablesAgain", {method(Method::banker_drag), method(Method::base_set)}, true},
        EnabledCase{"ResetLeavesThemDisabled", {method(Method::banker_drag), reset}, false},
        EnabledCase{"ExcludeOnEnables", {method(Method::banker_drag), exclude(true)}, true},
        EnabledCase{"ExcludeOffKeepsThemEnabled",
                    {method(Method::banker_drag), exclude(true), exclude(false)},
                    true},
        EnabledCase{"RandomPickLeavesThemDisabled",
                    {method(Method::banker_drag), random_pick(true)},
                    false},
        EnabledCase{
            "BankerDragAgainWhileExcludeOn", {exclude(true), method(Method::banker_drag)}, false}),
    case_name<EnabledCase>);

// --- input pages --------------------------------------------------------------

struct PageCase {
  // Steps on a fresh panel and the input page that shows afterwards.
  const char* id;
  std::vector<Step> steps;
  panel::InputPage page;
};
void PrintTo(const PageCase& c, std::ostream* os) { *os << c.id; }

class InputPageShown : public testing::TestWithParam<PageCase> {};

TEST_P(InputPageShown, AfterTheSteps) {
  RandomSource random(1);
  PanelModel m(random);
  run(m, GetParam().steps);
  EXPECT_EQ(m.input_page(), GetParam().page);
}

// The page follows the last action too. Switching 排除 off goes back to the page of the current
// method, whereas switching random pick off hides the page whatever the method is. Choosing the
// current method again then brings its page back, so such a click may not be skipped just because
// the method is unchanged. Setting a switch to the value it already has is no click and leaves the
// page alone.
INSTANTIATE_TEST_SUITE_P(
    PanelModel, InputPageShown,
    testing::Values(
        PageCase{"InitiallyHidden", {}, kInputHidden},
        PageCase{
            "Positional", {method(Method::free_digits), method(Method::positional)}, kInputHidden},
        PageCase{"FreeDigits", {method(Method::free_digits)}, panel::InputPage::digits},
        PageCase{"BankerDrag", {method(Method::banker_drag)}, panel::InputPage::banker_drag},
        PageCase{"BaseSet", {method(Method::base_set)}, panel::InputPage::base_set},
        PageCase{
            "ExcludeOn", {method(Method::base_set), exclude(true)}, panel::InputPage::exclusion},
        PageCase{"ExcludeOffWithFreeDigits",
                 {method(Method::free_digits), exclude(true), exclude(false)},
                 panel::InputPage::digits},
        PageCase{"ExcludeOffWithPositional", {exclude(true), exclude(false)}, kInputHidden},
        PageCase{"ExcludeOffWithBankerDrag",
                 {method(Method::banker_drag), exclude(true), exclude(false)},
                 panel::InputPage::banker_drag},
        PageCase{"ExcludeOffWithBaseSet",
                 {method(Method::base_set), exclude(true), exclude(false)},
                 panel::InputPage::base_set},
        PageCase{"RandomPickOn",
                 {method(Method::free_digits), random_pick(true)},
                 panel::InputPage::pick_count},
        PageCase{"RandomPickOffWithFreeDigitsHides",
                 {method(Method::free_digits), random_pick(true), random_pick(false)},
                 kInputHidden},
        PageCase{"MethodClickShowsItsPageAgain",
                 {method(Method::free_digits), random_pick(true), random_pick(false),
                  method(Method::free_digits)},
                 panel::InputPage::digits},
        PageCase{"MethodClickWhileExcludeOn",
                 {exclude(true), method(Method::base_set)},
                 panel::InputPage::base_set},
        PageCase{
            "LastSwitchDecides", {exclude(true), random_pick(true)}, panel::InputPage::pick_count},
        PageCase{"RandomPickOffAfterExcludeHides",
                 {exclude(true), random_pick(true), random_pick(false)},
                 kInputHidden},
        PageCase{"ResetHides", {method(Method::base_set), exclude(true), reset}, kInputHidden},
        PageCase{"SameSwitchStateIsNoClick",
                 {method(Method::base_set), exclude(false)},
                 panel::InputPage::base_set}),
    case_name<PageCase>);

// --- page-0 digits box ----------------------------------------------------------

TEST(PanelModelBoxes, PressingTheDigitsBoxEmptiesIt) {
  RandomSource random(1);
  PanelModel m(random);
  // Pressing an already empty box has to be harmless, so this is tried before any text is set.
  m.press_digits_box();
  EXPECT_EQ(m.snapshot().digits, "");
  m.set_digits("0245");
  m.press_digits_box();
  EXPECT_EQ(m.snapshot().digits, "");
}

TEST(PanelModelBoxes, SettersStoreTextsAndIgnoreBadIndexes) {
  RandomSource random(1);
  PanelModel m(random);
  m.set_banker("12");
  m.set_drag("3456");
  m.set_base("123 456");
  m.set_pick_count("50");
  // Each box gets a text of its own, 1234 to 1237, so a text stored under the wrong index would
  // show. The two calls after this use the indexes just outside 0 to 3, and their text "9" must
  // not turn up anywhere.
  for (int i = 0; i < 4; ++i) m.set_compound(i, std::to_string(1234 + i));
  m.set_compound(-1, "9");
  m.set_compound(4, "9");
  m.set_single("123");
  m.choose_position(2);
  m.choose_position(4);  // no such entry
  // -2 is refused and the choice of 2 stays, while -1 at the end of the test is accepted: the
  // valid values run from -1 to 3.
  m.choose_position(-2);
  const PanelState s = m.snapshot();
  EXPECT_EQ(s.banker, "12");
  EXPECT_EQ(s.drag, "3456");
  EXPECT_EQ(s.base, "123 456");
  EXPECT_EQ(s.pick_count, "50");
  EXPECT_EQ(s.compound, (std::array<std::string, 4>{"1234", "1235", "1236", "1237"}));
  EXPECT_EQ(s.single, "123");
  EXPECT_EQ(s.position, 2);
  m.choose_position(-1);
  EXPECT_EQ(m.snapshot().position, -1);
}

// --- reset --------------------------------------------------------------------

TEST(PanelModelReset, RestoresWhatItListsAndKeepsTheRest) {
  RandomSource random(42);
  PanelModel m(random);
  m.set_gold(true);
  m.click_select_all(all_of("和值"));
  m.click_select_all(all_of("二码"));
  for (int t : {1, 240, 250, 260, 270, 316, 222, 339, 530}) m.press_condition(t);
  m.click_include_box(IncludeBox::pair);
  m.click_include_box(IncludeBox::trio_pair);
  m.click_include_box(IncludeBox::trio_single);
  m.choose_type(NumberType::group3_group);
  m.choose_method(Method::banker_drag);  // greys the 胆码/废码 rows
  m.set_random_pick(true);
  // Switching 排除 on enables the 胆码 and 废码 rows again, which is why the method has to be chosen a
  // second time below to have them disabled at the reset.
  m.set_exclude(true);
  m.choose_method(Method::banker_drag);  // greys them again with 排 除 on
  m.choose_classification(Classification::span);
  m.choose_position(3);
  m.set_intersect(true);
  m.set_to_straight(true);
  m.set_digits("0123");
  m.set_banker("1");
  m.set_drag("234");
  m.set_base("123 456");
  m.set_pick_count("20");
  for (int i = 0; i < 4; ++i) m.set_compound(i, "12345");
  m.set_single("789");
  m.set_tolerance(2);
  m.mark_kept_aside();
  // A check of the setup: without it, the expectation near the end that the rows are still
  // disabled could pass or fail for the wrong reason.
  ASSERT_FALSE(m.banker_rows_enabled());

  std::vector<std::uint32_t> notes;
  // Attached after the setup, so the list holds the notes of the reset alone. The many changes
  // have to arrive as one note with their bits combined.
  m.set_observer([&](std::uint32_t c) { notes.push_back(c); });
  m.reset_panel();

  ASSERT_EQ(notes.size(), 1u);
  EXPECT_TRUE(notes[0] & kResultCleared);
  const PanelState s = m.snapshot();
  EXPECT_TRUE(s.checked.none());
  EXPECT_TRUE(s.select_all.none());
  EXPECT_FALSE(s.random_pick);
  EXPECT_FALSE(s.exclude);
  for (const std::string& box : s.compound) EXPECT_EQ(box, "");
  EXPECT_EQ(s.single, "");
  EXPECT_EQ(s.pick_count, "");
  EXPECT_EQ(s.banker, "");
  EXPECT_EQ(s.drag, "");
  EXPECT_EQ(s.digits, "");
  EXPECT_EQ(m.input_page(), kInputHidden);
  EXPECT_EQ(s.method, Method::positional);
  EXPECT_EQ(s.type, NumberType::direct);
  EXPECT_EQ(s.include, (std::array<bool, 3>{}));
  // The colours have to go back together with the 包含 flags; clearing the flags alone would leave
  // the rows painted as included.
  for (int t : {tag("二码", "01"), tag("二码", "89"), tag("组三对码", "00"), tag("组三对码", "99"),
                tag("组三单码", "0"), tag("组三单码", "9"), tag("废码", "0")})
    EXPECT_EQ(m.store().button(t)->colours, ButtonColours::exclusion) << t;
  EXPECT_EQ(m.select_all_colours(all_of("二码")), ButtonColours::exclusion);
  EXPECT_EQ(s.classification, Classification::regular);
  EXPECT_EQ(s.tolerance, 0);
  EXPECT_TRUE(notes[0] & kTolerance);

  // Kept as they were.
  EXPECT_TRUE(s.gold);
  EXPECT_TRUE(m.gold_panel_enabled());
  EXPECT_TRUE(s.intersect);
  EXPECT_TRUE(s.to_straight);
  EXPECT_EQ(s.position, 3);
  EXPECT_EQ(s.base, "123 456");
  // The method is 直选-independent state here: the rows stay disabled although the reset has put the
  // method back to positional, so enabling them takes a further click on a method or on 排除.
  EXPECT_FALSE(m.banker_rows_enabled());
  EXPECT_TRUE(m.kept_aside_once());
}

TEST(PanelModelReset, ReseedsTheRandomSourceFromTheClock) {
  // Two sources with the same seed yield the same numbers, so `fresh` shows what `random` would
  // have drawn without the reset. Eight draws from a range of about a billion make an accidental
  // match practically impossible.
  RandomSource random(42), fresh(42);
  PanelModel m(random);
  m.reset_panel();
  std::vector<int> after, seeded;
  for (int i = 0; i < 8; ++i) {
    after.push_back(random.uniform(0, 1 << 30));
    seeded.push_back(fresh.uniform(0, 1 << 30));
  }
  EXPECT_NE(after, seeded);
}

TEST(PanelModelReset, KeepsTheBaseSetText) {
  RandomSource random(1);
  PanelModel m(random);
  // The trailing blank is part of the check, as the text has to survive exactly as typed and not
  // in a tidied form.
  m.set_base("123 456 ");
  m.set_digits("135");
  m.reset_panel();
  EXPECT_EQ(m.snapshot().base, "123 456 ");
  EXPECT_EQ(m.snapshot().digits, "");
}

// A whole replacement of the 大底 text says so (the box keeps the old text
// for Ctrl+Z); typing does not; an unchanged text says nothing. Snapshots
// share the text instead of copying it, and keep theirs when it is replaced.
TEST(PanelModelBase, ReplacementAndTypingReportDifferentBits) {
  RandomSource random(1);
  PanelModel m(random);
  std::vector<std::uint32_t> notes;
  m.set_observer([&](std::uint32_t c) { notes.push_back(c); });
  m.set_base("123 456");
  m.edit_base("123 456 7");
  m.edit_base("123 456 7");
  m.set_base("123 456 7");
  // Four calls give two notes. The first set_base replaces the text, the first edit_base changes
  // it by typing, and the other two pass the text that is already there.
  EXPECT_EQ(notes, (std::vector<std::uint32_t>{kTexts | kBaseReplaced, kTexts}));

  const PanelState taken = m.snapshot();
  // Checks that the storage is shared and not merely equal in content, since an equal copy would
  // pass an ordinary comparison.
  EXPECT_TRUE(taken.base.same_text(m.state().base));
  m.set_base("789");
  EXPECT_EQ(taken.base, "123 456 7");
  EXPECT_EQ(m.state().base, "789");
}

// --- starting from a scheme file's state ---------------------------------------

TEST(PanelModelFromState, TakesCheckedFlagsAndSelectAllsAsGiven) {
  PanelState s;
  for (int t : {1, 250, 255, 339, 530}) s.checked.set(static_cast<std::size_t>(t));
  s.checked.set(300);   // no button: dropped
  s.select_all.set(1);  // 1001 without its row: kept, nothing is recomputed
  // Together with the checked tags 250 and 255 this is a state that clicks would not leave behind,
  // because choosing this method unchecks the 胆码 row. Loading has to keep the marks all the same.
  s.method = Method::banker_drag;
  s.type = NumberType::group6_direct;
  s.classification = Classification::parity_ratio;
  s.digits = "";
  s.banker = "1";
  s.drag = "2345";
  s.position = 2;
  s.base = "123";
  s.compound = {"1234", "", "", "5678"};
  s.single = "999";
  s.pick_count = "10";
  s.intersect = true;
  s.include = {true, false, true};
  RandomSource random(1);
  PanelModel m(random, s);
  EXPECT_TRUE(m.is_checked(tag("胆码", "0")));  // the 胆拖 handler is not replayed
  EXPECT_TRUE(m.is_checked(tag("胆码", "5")));
  EXPECT_TRUE(m.is_select_all_checked(all_of("百位")));
  EXPECT_FALSE(m.is_checked(tag("百位", "2")));

  // The snapshot has to give back what was passed in, apart from tag 300, which has no button and
  // so cannot stay checked.
  PanelState expected = s;
  expected.checked.reset(300);
  expect_same_state(m.snapshot(), expected);

  // The three include flags belong to 二码, 组三对码 and 组三单码 in that order. With true, false and true,
  // the first and third row are expected in standard colours and the middle one in exclusion
  // colours.
  EXPECT_EQ(m.store().button(tag("二码", "01"))->colours, ButtonColours::standard);
  EXPECT_EQ(m.select_all_colours(all_of("二码")), ButtonColours::standard);
  EXPECT_EQ(m.store().button(tag("组三对码", "00"))->colours, ButtonColours::exclusion);
  EXPECT_EQ(m.store().button(tag("组三单码", "0"))->colours, ButtonColours::standard);
}

struct DerivedCase {
  // A stored method and switches, and the page and enabled rows that have to follow from them.
  const char* id;
  Method method;
  bool exclude, random_pick, gold;
  panel::InputPage page;
  bool banker_rows;
};
void PrintTo(const DerivedCase& c, std::ostream* os) { *os << c.id; }

class FromStateDerived : public testing::TestWithParam<DerivedCase> {};

// Page and enabled rows are not part of the stored state, so they must be derived on loading. The
// test reaches the same settings in three ways, through the constructor, by clicks and by
// open_state, and wants the same result from each.
TEST_P(FromStateDerived, PageAndEnabledRowsAsTheHandlersLeaveThem) {
  const DerivedCase& c = GetParam();
  PanelState s;
  s.method = c.method;
  s.exclude = c.exclude;
  s.random_pick = c.random_pick;
  s.gold = c.gold;
  RandomSource random(1);
  PanelModel m(random, s);
  EXPECT_EQ(m.input_page(), c.page);
  EXPECT_EQ(m.banker_rows_enabled(), c.banker_rows);
  EXPECT_EQ(m.gold_panel_enabled(), c.gold);
  EXPECT_EQ(m.is_clickable(tag("百十合", "0")), c.gold);

  // The same state reached by clicks on a fresh panel agrees.
  PanelModel clicked(random);
  // The order is essential, because the last switch decides the page: with both switches on,
  // random pick comes last and its page shows. A switch set to false here equals its initial
  // value, so it is no click and leaves the page of the method in place.
  clicked.choose_method(c.method);
  clicked.set_exclude(c.exclude);
  clicked.set_random_pick(c.random_pick);
  clicked.set_gold(c.gold);
  EXPECT_EQ(clicked.input_page(), c.page);
  EXPECT_EQ(clicked.banker_rows_enabled(), c.banker_rows);

  // Opening the state in a panel that was used before gives the same.
  PanelModel used(random);
  // Gives the panel a different past, with the rows touched by 胆拖, 排除 set the other way round and
  // a button checked, so that anything open_state failed to replace would show.
  used.choose_method(Method::banker_drag);
  used.set_exclude(!c.exclude);
  used.press_condition(tag("百位", "3"));
  used.open_state(s);
  EXPECT_EQ(used.input_page(), c.page);
  EXPECT_EQ(used.banker_rows_enabled(), c.banker_rows);
  EXPECT_TRUE(used.state() == m.state());
}

TEST(PanelModelOpenState, OneActionThatReplacesEveryControl) {
  RandomSource random(1);
  PanelModel m(random);
  // Leaves a checked button and a text behind that the opened state does not contain; both have to
  // be gone afterwards, as opening replaces the state and does not merge into it.
  m.press_condition(tag("百位", "3"));
  m.set_single(std::string(3, '1'));
  std::vector<std::uint32_t> notes;
  m.set_observer([&](std::uint32_t c) { notes.push_back(c); });
  PanelState s;
  // Tag 12 is the button 2 of 十位, which is looked up by its caption below.
  s.checked.set(12);
  s.base = std::string(3, '4');
  s.tolerance = 99;
  s.include = {true, false, false};
  m.open_state(s);
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_TRUE(notes[0] & kTexts);
  EXPECT_TRUE(notes[0] & kTolerance);
  EXPECT_FALSE(m.is_checked(tag("百位", "3")));
  EXPECT_TRUE(m.is_checked(tag("十位", "2")));
  EXPECT_EQ(m.state().base, s.base);
  EXPECT_EQ(m.state().single, "");
  EXPECT_EQ(m.state().tolerance, kMaxTolerance);  // taken into range
  EXPECT_EQ(m.select_all_colours(kPairSelectAll),
            ButtonColours::standard);  // the 二码 包含 box is on
}

TEST(PanelModelTolerance, TakenIntoRangeAndHeardWhenItChanges) {
  RandomSource random(1);
  PanelModel m(random);
  std::vector<std::uint32_t> notes;
  m.set_observer([&](std::uint32_t c) { notes.push_back(c); });
  m.set_tolerance(2);
  m.set_tolerance(2);
  m.set_tolerance(-5);
  // Three calls give two notes: 2 is a change, the second 2 is not, and -5 becomes 0, which is a
  // change from 2. It is the value after limiting that counts.
  EXPECT_EQ(notes, (std::vector<std::uint32_t>{kTolerance, kTolerance}));
  EXPECT_EQ(m.state().tolerance, 0);
  m.set_tolerance(1000);
  EXPECT_EQ(m.state().tolerance, kMaxTolerance);
}

// The rows expected are those left by choosing the method, then 排除, then random pick. 胆拖 alone
// disables the 胆码 and 废码 rows, 排除 on top enables them, and random pick on top leaves them
// disabled.
INSTANTIATE_TEST_SUITE_P(
    PanelModel, FromStateDerived,
    testing::Values(DerivedCase{"Positional", Method::positional, false, false, false, kInputHidden,
                                true},
                    DerivedCase{"FreeDigits", Method::free_digits, false, false, true,
                                panel::InputPage::digits, true},
                    DerivedCase{"BankerDrag", Method::banker_drag, false, false, false,
                                panel::InputPage::banker_drag, false},
                    DerivedCase{"BaseSet", Method::base_set, false, false, false,
                                panel::InputPage::base_set, true},
                    DerivedCase{"BankerDragExclude", Method::banker_drag, true, false, false,
                                panel::InputPage::exclusion, true},
                    DerivedCase{"BankerDragRandomPick", Method::banker_drag, false, true, false,
                                panel::InputPage::pick_count, false},
                    DerivedCase{"BothSwitches", Method::base_set, true, true, true,
                                panel::InputPage::pick_count, true}),
    case_name<DerivedCase>);

// --- observer -----------------------------------------------------------------

struct NoteCase {
  // One action and the exact bits it has to report.
  const char* id;
  // Run before the observer is attached, so these steps bring the panel into position without
  // adding notes.
  std::vector<Step> setup;
  Step action;
  std::uint32_t changes;  // 0: the observer is not called
};
void PrintTo(const NoteCase& c, std::ostream* os) { *os << c.id; }

class ObserverNotes : public testing::TestWithParam<NoteCase> {};

TEST_P(ObserverNotes, OnceWithTheChangeBits) {
  RandomSource random(1);
  PanelModel m(random);
  run(m, GetParam().setup);
  std::vector<std::uint32_t> notes;
  m.set_observer([&](std::uint32_t c) { notes.push_back(c); });
  GetParam().action(m);
  if (GetParam().changes == 0) {
    EXPECT_TRUE(notes.empty());
  } else {
    // One action gives one note, however many parts of the panel it touches. The comparison is for
    // equality, so a superfluous bit fails just as a lacking one does.
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0], GetParam().changes);
  }
}

// A bit is set when something of its kind really changed. 胆拖 reports kButtons only if a 胆码 button
// had to be unchecked, and 排除 on a fresh panel does not report kEnabled because the rows were
// enabled already. The exception is reset, which reports kResultCleared even on a panel that
// needed no change.
INSTANTIATE_TEST_SUITE_P(
    PanelModel, ObserverNotes,
    testing::Values(
        NoteCase{"ConditionClick", {}, clicks({51}), kButtons},
        NoteCase{"ClickCompletingARow",
                 {clicks(tags_of("和值", "0", "26"))},
                 clicks({tag("和值", "27")}),
                 kButtons | kSelectAlls},
        NoteCase{"LinkClick", {}, clicks({222}), kButtons},
        NoteCase{"SelectAllClick", {}, clicks({1004}), kButtons | kSelectAlls},
        NoteCase{"DisabledRowClick", {method(Method::banker_drag)}, clicks({240}), 0},
        NoteCase{"BankerDragUnchecksBanker",
                 {clicks({250})},
                 method(Method::banker_drag),
                 kRadios | kInputPage | kButtons | kEnabled},
        NoteCase{"BankerDragNothingToUncheck",
                 {},
                 method(Method::banker_drag),
                 kRadios | kInputPage | kEnabled},
        NoteCase{"SameMethodAgain", {method(Method::base_set)}, method(Method::base_set), 0},
        NoteCase{"PairIncludeBox",
                 {},
                 [](PanelModel& m) { m.click_include_box(IncludeBox::pair); },
                 kSwitches | kButtons | kSelectAlls},
        NoteCase{"TrioPairIncludeBox",
                 {},
                 [](PanelModel& m) { m.click_include_box(IncludeBox::trio_pair); },
                 kSwitches | kButtons},
        NoteCase{"Gold", {}, gold(true), kSwitches | kEnabled},
        NoteCase{"ExcludeOn", {}, exclude(true), kSwitches | kInputPage},
        NoteCase{"ExcludeUnchanged", {}, exclude(false), 0},
        NoteCase{"PressDigitsBox",
                 {[](PanelModel& m) { m.set_digits("135"); }},
                 [](PanelModel& m) { m.press_digits_box(); },
                 kTexts},
        NoteCase{"PressEmptyDigitsBox",
                 {[](PanelModel& m) { m.press_digits_box(); }},
                 [](PanelModel& m) { m.press_digits_box(); },
                 0},
        NoteCase{"SameText",
                 {[](PanelModel& m) { m.set_single("1"); }},
                 [](PanelModel& m) { m.set_single("1"); },
                 0},
        NoteCase{"Classification",
                 {},
                 [](PanelModel& m) { m.choose_classification(Classification::digit_sum); },
                 kRadios},
        NoteCase{"Type", {}, [](PanelModel& m) { m.choose_type(NumberType::group); }, kRadios},
        NoteCase{"Position", {}, [](PanelModel& m) { m.choose_position(1); }, kRadios},
        NoteCase{"KeepAside", {}, [](PanelModel& m) { m.mark_kept_aside(); }, kKeptAside},
        NoteCase{"ResetFreshPanel", {}, reset, kResultCleared},
        NoteCase{"ResetTypedDigits",
                 {[](PanelModel& m) { m.set_digits("135"); }},
                 reset,
                 kResultCleared | kTexts},
        NoteCase{"ResetWithTolerance",
                 {[](PanelModel& m) { m.set_tolerance(1); }},
                 reset,
                 kResultCleared | kTolerance},
        NoteCase{"ResetAfterWork",
                 {clicks({1017, 5}), method(Method::free_digits), exclude(true)},
                 reset,
                 kResultCleared | kButtons | kSelectAlls | kSwitches | kRadios | kInputPage}),
    case_name<NoteCase>);

}  // namespace
}  // namespace numsieve::panel

namespace numsieve::panel {
namespace {

// The part of the state that undo and redo are expected to restore. The number type is left out,
// since the tests change it in between to show that it stays. The member types are taken from
// PanelState and so follow any change there.
struct Marks {
  decltype(PanelState::checked) checked;
  decltype(PanelState::select_all) select_all;
  decltype(PanelState::include) include;
  bool operator==(const Marks&) const = default;
};
Marks marks(const PanelModel& m) {
  return {m.state().checked, m.state().select_all, m.state().include};
}

// Every kind of condition click, undone one at a time back to the start.
TEST(PanelModelUndo, EachClickIsUndoneInTurn) {
  RandomSource random(1);
  PanelModel m(random);
  // The first button of the group is 和值 0, so an offset of 10 is 和值 10.
  const int sum_10 = group(GroupId::digit_sum).first + 10;
  const std::vector<Step> clicks = {
      [&](PanelModel& p) { p.press_condition(sum_10); },
      [&](PanelModel& p) { p.press_condition(sum_10 + 1); },
      [](PanelModel& p) { p.click_select_all(select_alls().front().tag); },
      [](PanelModel& p) { p.click_include_box(IncludeBox::pair); },
      [&](PanelModel& p) { p.press_condition(sum_10); },  // off again
  };
  // Entry 0 is the start and entry i the state after click i, which gives six entries for the five
  // clicks.
  std::vector<Marks> seen = {marks(m)};
  for (const Step& c : clicks) {
    c(m);
    seen.push_back(marks(m));
    // Two equal neighbours would make the undo of that click impossible to observe, so the test
    // insists that each click left a trace.
    ASSERT_NE(seen.back(), seen[seen.size() - 2]) << "a click that changed nothing";
  }
  m.choose_type(NumberType::group);  // not a condition click: undo leaves it
  // The index is decreased within the condition, so the body sees 4 down to 0 and the unsigned
  // counter is never used after it wraps. After the first undo the marks have to equal entry 4,
  // after the fifth the start.
  for (std::size_t i = seen.size() - 1; i-- > 0;) {
    ASSERT_TRUE(m.undo_condition_click()) << i;
    EXPECT_EQ(marks(m), seen[i]) << "after undoing click " << i + 1;
    EXPECT_EQ(m.state().type, NumberType::group);
  }
  EXPECT_FALSE(m.undo_condition_click());
  EXPECT_FALSE(m.can_undo_condition_click());
}

// Undone clicks come back one at a time, in the order they were made; the
// type (no condition click) stays as it is.
TEST(PanelModelUndo, EachUndoneClickIsRedoneInTurn) {
  RandomSource random(1);
  PanelModel m(random);
  const int sum_10 = group(GroupId::digit_sum).first + 10;
  std::vector<Marks> seen = {marks(m)};
  m.press_condition(sum_10);
  seen.push_back(marks(m));
  m.click_select_all(select_alls().front().tag);
  seen.push_back(marks(m));
  m.click_include_box(IncludeBox::pair);
  seen.push_back(marks(m));
  EXPECT_FALSE(m.redo_condition_click()) << "nothing undone yet";
  // Undoes the three clicks; the loop ends because the call returns false once no step is left.
  while (m.undo_condition_click()) {
  }
  // Done between undo and redo to show that choosing a type neither discards the steps waiting to
  // be redone nor is reverted by them.
  m.choose_type(NumberType::group);
  for (std::size_t i = 1; i < seen.size(); ++i) {
    ASSERT_TRUE(m.redo_condition_click()) << i;
    EXPECT_EQ(marks(m), seen[i]) << "after redoing click " << i;
    EXPECT_EQ(m.state().type, NumberType::group);
  }
  EXPECT_FALSE(m.redo_condition_click());
  EXPECT_FALSE(m.can_redo_condition_click());
  // Undo and redo alternate on the same step.
  ASSERT_TRUE(m.undo_condition_click());
  // Of the three clicks the last one is undone again, so the marks are those after click 2, and
  // the redo below returns to those after click 3.
  EXPECT_EQ(marks(m), seen[2]);
  ASSERT_TRUE(m.redo_condition_click());
  EXPECT_EQ(marks(m), seen[3]);
}

// What was undone is forgotten by a new click, a scheme opened and 重置.
TEST(PanelModelUndo, ANewClickASchemeOrResetForgetsTheRedo) {
  RandomSource random(1);
  PanelModel m(random);
  const int sum_10 = group(GroupId::digit_sum).first + 10;
  using Forget = std::function<void(PanelModel&)>;
  const std::vector<std::pair<const char*, Forget>> cases = {
      {"a new click", [&](PanelModel& p) { p.press_condition(sum_10 + 5); }},
      {"a scheme", [](PanelModel& p) { p.open_state(PanelState{}); }},
      {"重置", [](PanelModel& p) { p.reset_panel(); }},
  };
  for (const auto& [name, forget] : cases) {
    // Two clicks and one undo leave one step on each side, so there is something to redo that the
    // action under test can discard.
    m.press_condition(sum_10);
    m.press_condition(sum_10 + 1);
    ASSERT_TRUE(m.undo_condition_click()) << name;
    ASSERT_TRUE(m.can_redo_condition_click()) << name;
    forget(m);
    EXPECT_FALSE(m.can_redo_condition_click()) << name;
    EXPECT_FALSE(m.redo_condition_click()) << name;
    // The cases share one panel. Without this, 和值 10 would still be checked in some rounds and the
    // first click of the next one would uncheck it instead.
    m.reset_panel();
  }
}

TEST(PanelModelUndo, ASchemeOrResetStartsAfresh) {
  RandomSource random(1);
  PanelModel m(random);
  const int sum_10 = group(GroupId::digit_sum).first + 10;
  m.press_condition(sum_10);
  m.open_state(PanelState{});
  EXPECT_FALSE(m.undo_condition_click());
  // The opened state was empty, so this click checks the button again and gives the reset both a
  // mark to clear and a step to forget.
  m.press_condition(sum_10);
  m.reset_panel();
  EXPECT_FALSE(m.undo_condition_click());
  EXPECT_FALSE(m.is_checked(sum_10));
  // A click that cannot change anything (金选 while off) is no step.
  m.press_condition(group(GroupId::sum_bs).first);
  EXPECT_FALSE(m.can_undo_condition_click());
}

TEST(PanelModelUndo, KeepsTheLastStepsOnly) {
  RandomSource random(1);
  PanelModel m(random);
  const int sum_10 = group(GroupId::digit_sum).first + 10;
  // The bound is taken from the model's own limit, so the test follows if the limit changes. Each
  // click toggles the same button, hence an odd number of clicks leaves it checked. The five
  // oldest steps have to be dropped.
  for (std::size_t i = 0; i < PanelModel::kConditionUndoSteps + 5; ++i) m.press_condition(sum_10);
  std::size_t undone = 0;
  while (m.undo_condition_click()) ++undone;
  EXPECT_EQ(undone, PanelModel::kConditionUndoSteps);
  // 205 clicks leave 和值 10 checked; undoing 200 of them leaves it as after click 5.
  EXPECT_TRUE(m.is_checked(sum_10));
}

// A suggestion put on the panel: its buttons at once, one step to undo,
// the select-alls in step, buttons that cannot be clicked left alone.
TEST(PanelModelConditions, SeveralButtonsAtOnceAreOneClick) {
  RandomSource random(1);
  PanelModel m(random);
  const ConditionGroup& sums = group(GroupId::digit_sum);
  std::vector<int> every_sum;
  // Takes the tags straight from the group's range, 28 buttons for the sums 0 to 27.
  for (int t = sums.first; t <= sums.last; ++t) every_sum.push_back(t);
  const int gold = group(GroupId::sum_bs).first;  // 金选 is off
  std::vector<std::uint32_t> notes;
  m.set_observer([&](std::uint32_t c) { notes.push_back(c); });
  std::vector<int> check = every_sum;
  // A button that cannot be clicked at the moment is mixed in. It has to be skipped without making
  // the call fail or holding back the others.
  check.push_back(gold);
  EXPECT_TRUE(m.apply_conditions(check, {}));
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_TRUE(notes[0] & kButtons);
  EXPECT_TRUE(m.is_select_all_checked(sums.select_all));
  EXPECT_FALSE(m.is_checked(gold));
  const int sum_24 = sums.first + 24;
  // The second list holds the buttons to uncheck. Taking out the one sum leaves the row
  // incomplete, so its select-all has to go off in the same step.
  EXPECT_TRUE(m.apply_conditions({}, std::vector<int>{sum_24}));
  EXPECT_FALSE(m.is_checked(sum_24));
  EXPECT_FALSE(m.is_select_all_checked(sums.select_all));
  // The button is off already, so the call returns false and must not record a step. The undo
  // below depends on that: the first one has to bring 24 back and the second one the empty row.
  EXPECT_FALSE(m.apply_conditions({}, std::vector<int>{sum_24}));  // nothing to change
  ASSERT_TRUE(m.undo_condition_click());
  EXPECT_TRUE(m.is_checked(sum_24));
  ASSERT_TRUE(m.undo_condition_click());
  EXPECT_EQ(count_checked(m, sums.first, sums.last), 0);
  EXPECT_FALSE(m.undo_condition_click());
}

TEST(PanelModelConditions, TheHistoryDrawsAreHeardOnceAndNotUndone) {
  RandomSource random(1);
  PanelModel m(random);
  std::vector<std::uint32_t> notes;
  m.set_observer([&](std::uint32_t c) { notes.push_back(c); });
  const PastDraws draws(std::vector<int>{123, 456});
  m.set_history({"3d", 2026002}, draws);
  // The same issue and draws a second time, which must not produce another note.
  m.set_history({"3d", 2026002}, draws);
  EXPECT_EQ(notes, std::vector<std::uint32_t>{kHistory});
  EXPECT_EQ(m.state().anchor.issue, 2026002);
  EXPECT_EQ(m.state().past.size(), 2);
  EXPECT_FALSE(m.can_undo_condition_click());
  // A click made after the draws were set, so that undoing it would reveal a step that restored
  // the whole state instead of just the marks.
  m.press_condition(group(GroupId::repeat).first);
  ASSERT_TRUE(m.undo_condition_click());
  EXPECT_EQ(m.state().past.size(), 2);  // the draws stay
}

}  // namespace
}  // namespace numsieve::panel
