// Keep-aside: which numbers of a report are taken (plain and classified
// listings, never heading digits, never the lines above the count line) and
// how they land in the base-set box of the model.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "panel/catalogue.h"
#include "panel/panel_state.h"
#include "panel_model/panel_model.h"
#include "results/keep_aside.h"
#include "results/report.h"

namespace {

using namespace numsieve;
using panel::Classification;
using panel::PanelModel;
using panel::PanelState;
using panel::RandomSource;
using results::show_report;

// Keep-aside as the window applies it: the box becomes what keep_aside gives
// and the model is marked; false when the box was left alone.
bool keep_aside(PanelModel& model, std::string_view report) {
  auto base = results::keep_aside(model.state(), !model.kept_aside_once(), report);
  if (!base) return false;
  model.set_base(std::move(*base));
  model.mark_kept_aside();
  return true;
}

std::string joined(const std::vector<std::string>& list) {
  std::string s;
  for (const auto& n : list) s += n + " ";
  return s;
}

class KeepAsideTest : public testing::Test {
 protected:
  RandomSource random_{7};
  PanelModel model_{random_};
};

TEST_F(KeepAsideTest, FirstKeepReplacesTheBoxLaterOnesAppend) {
  model_.set_base("typed 777 ");
  ASSERT_FALSE(model_.kept_aside_once());

  PanelState s;
  const std::vector<std::string> first = {"012", "021", "111"};
  EXPECT_TRUE(keep_aside(model_, show_report(s, first)));
  EXPECT_EQ(model_.snapshot().base, "012 021 111 ");
  EXPECT_TRUE(model_.kept_aside_once());

  const std::vector<std::string> second = {"111", "456"};
  EXPECT_TRUE(keep_aside(model_, show_report(s, second)));
  EXPECT_EQ(model_.snapshot().base, "012 021 111 111 456 ");
}

TEST(KeepAside, FirstStartsFromAnEmptyBoxLaterOnesFromTheBox) {
  PanelState s;
  s.base = "999 ";
  const std::string report = show_report(PanelState{}, std::vector<std::string>{"123"});
  EXPECT_EQ(results::keep_aside(s, true, report), "123 ");
  EXPECT_EQ(results::keep_aside(s, false, report), "999 123 ");
  EXPECT_EQ(results::keep_aside(s, false, "no count line"), std::nullopt);
}

TEST_F(KeepAsideTest, ReportWithoutCountMarkChangesNothing) {
  const std::string before = model_.snapshot().base;
  EXPECT_FALSE(keep_aside(model_, ""));
  EXPECT_EQ(model_.snapshot().base, before);
  EXPECT_FALSE(model_.kept_aside_once());
}

TEST_F(KeepAsideTest, EmptyResultOnlyEmptiesTheBoxTheFirstTime) {
  EXPECT_TRUE(keep_aside(model_, show_report(PanelState{}, {})));
  EXPECT_EQ(model_.snapshot().base, "");
  EXPECT_TRUE(model_.kept_aside_once());

  model_.set_base("123 ");
  keep_aside(model_, show_report(PanelState{}, {}));
  EXPECT_EQ(model_.snapshot().base, "123 ");
}

// Classified reports: every class is taken, in report order. The 和尾 classes
// of these 100 numbers have headings like "和尾3的有100注", whose digits
// must not become the number 100.
TEST_F(KeepAsideTest, ClassifiedReportTakesEveryClassAndNoHeadingDigits) {
  std::vector<std::string> tail3;
  for (int i = 0; i < 1000; ++i) {
    const int sum = i / 100 + i / 10 % 10 + i % 10;
    if (sum % 10 != 3) continue;
    std::string n = std::to_string(i);
    tail3.push_back(std::string(3 - n.size(), '0') + n);
  }
  ASSERT_EQ(tail3.size(), 100u);
  PanelState s;
  s.classification = Classification::sum_tail;
  const std::string report = show_report(s, tail3);
  ASSERT_NE(report.find("和尾3的有100注"), std::string::npos);
  keep_aside(model_, report);
  EXPECT_EQ(model_.snapshot().base, joined(tail3));
  EXPECT_EQ(model_.snapshot().base.str().find("100 "), std::string::npos);
}

TEST_F(KeepAsideTest, EveryClassificationKeepsTheSameNumbersInClassOrder) {
  const std::vector<std::string> list = {"135", "246", "199", "900", "550", "777"};
  struct Case {
    Classification c;
    std::string kept;
  };
  const Case cases[] = {
      {Classification::regular, "135 246 199 900 550 777 "},
      {Classification::digit_sum, "135 900 550 246 199 777 "},
      {Classification::sum_tail, "550 777 246 135 199 900 "},
      {Classification::span, "777 135 246 550 199 900 "},
      {Classification::parity_ratio, "135 199 777 550 900 246 "},
      {Classification::big_small_ratio, "777 199 550 135 246 900 "},
  };
  for (const auto& c : cases) {
    RandomSource random(1);
    PanelModel model(random);
    PanelState s;
    s.classification = c.c;
    keep_aside(model, show_report(s, list));
    EXPECT_EQ(model.snapshot().base, c.kept) << panel::plain_name(c.c);
  }
}

// A "注" typed into the single-exclusion box shows above the count line; the
// condition lines between it and the count line (here the 除三余 caption
// 012) must not be taken for numbers.
TEST_F(KeepAsideTest, CountMarkInTheExclusionHeaderIsNotTheCountLine) {
  PanelState s;
  s.exclude = true;
  s.single = "注意 999";
  s.checked.set(std::size_t(panel::tag_of_caption("除三余", "012")));
  const std::vector<std::string> list = {"036", "147"};
  const std::string report = show_report(s, list);
  ASSERT_NE(report.find("除三余：012 \r\n"), std::string::npos);
  keep_aside(model_, report);
  EXPECT_EQ(model_.snapshot().base, "036 147 ");
}

TEST_F(KeepAsideTest, IntersectKeepsOnlyRepeatedNumbersSoOneResultAddsNothing) {
  model_.set_intersect(true);
  PanelState s;
  const std::vector<std::string> list = {"123", "456"};
  keep_aside(model_, show_report(s, list));
  EXPECT_EQ(model_.snapshot().base, "");
  EXPECT_TRUE(model_.kept_aside_once());
}

// Each expansion is followed by one more space (the base-set parser's own
// layout; the empty pieces this gives are skipped when the box is read).
TEST_F(KeepAsideTest, ToStraightExpandsGroupNumbers) {
  model_.set_to_straight(true);
  PanelState s;
  s.type = panel::NumberType::group;
  const std::vector<std::string> list = {"112", "123"};
  keep_aside(model_, show_report(s, list));
  EXPECT_EQ(model_.snapshot().base, "112 211 121  123 132 213 231 312 321  ");
}

TEST(KeptListing, TakesTheTextAfterTheCountLineWithoutHeadings) {
  EXPECT_EQ(results::kept_listing("百位：1 \r\n符合条件的直选号    共有2注\r\n123 145 "),
            "\r\n123 145 ");
  EXPECT_EQ(results::kept_listing("符合条件的直选号    共有2注\r\n\r\n和值6的有1注\r\n123 "
                                  "\r\n\r\n和值10的有1注\r\n145 \r\n"),
            "\r\n\r\n123 \r\n\r\n145 \r\n");
  EXPECT_EQ(results::kept_listing(""), "");
  EXPECT_EQ(results::kept_listing("no count line 注 123"), "");
}

}  // namespace

namespace numsieve {
namespace {

// When keep-aside adds no number, the window says why.
struct NothingKeptCase {
  const char* name;
  const char* report;
  bool intersect;
  bool adds;
  const char* reason_has;  // a part of the reason, when nothing is added
};
void PrintTo(const NothingKeptCase& c, std::ostream* os) { *os << c.name; }

class NothingKept : public testing::TestWithParam<NothingKeptCase> {};

TEST_P(NothingKept, SaysWhy) {
  const auto& c = GetParam();
  panel::PanelState s;
  s.intersect = c.intersect;
  EXPECT_EQ(results::keep_aside_adds_numbers(s, c.report), c.adds);
  if (!c.adds) {
    const std::string why = results::nothing_kept_reason(s, c.report);
    EXPECT_NE(why.find(c.reason_has), std::string::npos) << why;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NothingKept,
    testing::Values(
        NothingKeptCase{"no_report_yet", "欢迎使用！\r\n", false, false, "请先按“选号”"},
        NothingKeptCase{"zero_numbers", "符合条件的直选号    共有0注\r\n", false, false, "0 注"},
        NothingKeptCase{"numbers", "符合条件的直选号    共有2注\r\n123 456\r\n", false, true, ""},
        NothingKeptCase{"numbers_with_intersect", "符合条件的直选号    共有2注\r\n123 456\r\n",
                        true, false, "取 交 集"}),
    [](const testing::TestParamInfo<NothingKeptCase>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace numsieve
