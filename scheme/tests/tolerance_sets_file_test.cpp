// 容错组 in scheme files: read and written back, an old file without the key
// read as before, bad sets refused naming the key (and in Chinese for the
// window), and the single tolerance of every recorded scheme selecting what
// one set of every group selects.
#include <gtest/gtest.h>

#include <bit>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "common/file_bytes.h"
#include "engine/run.h"
#include "scheme/scheme.h"

namespace numsieve::scheme {
namespace {

using panel::group_bit;
using panel::GroupId;

TEST(ToleranceSetsFile, ReadAndWrittenBack) {
  // The second set lists its members and its bounds in another order than the first and has no
  // name; the third leaves out both bounds.
  const auto loaded = load_scheme_text(R"({
    "checked": {"百位": ["1"], "和值": ["6"], "跨度": ["2"]},
    "tolerance_sets": [{"name": "稳胆", "groups": ["百位"], "min": 0, "max": 1},
                       {"groups": ["跨度", "和值"], "max": 2, "min": 1},
                       {"name": "空", "groups": []}]})");
  ASSERT_TRUE(loaded.ok()) << loaded.error().message;
  const auto& sets = loaded->tolerance_sets;
  ASSERT_EQ(sets.size(), 3u);
  EXPECT_EQ(sets[0], (panel::ToleranceSet{"稳胆", group_bit(GroupId::hundreds), 0, 1}));
  // Groups are kept as a bit mask, so the order in which the file lists them is lost and 跨度 before
  // 和值 gives the same set. Being the first without a name, the set is called 组1, although it is
  // the second in the list.
  EXPECT_EQ(sets[1], (panel::ToleranceSet{
                         "组1", group_bit(GroupId::digit_sum) | group_bit(GroupId::span), 1, 2}));
  // Missing bounds are read as 0, and a set without any group is accepted as long as "groups"
  // itself is there.
  EXPECT_EQ(sets[2], (panel::ToleranceSet{"空", 0, 0, 0}));
  const std::string saved = save_scheme(*loaded);
  // The search includes the indentation and the order name, groups, min, max. It ends after the
  // comma that follows the first set, so the rest of the file is left to the comparison below.
  EXPECT_NE(saved.find(R"("tolerance_sets": [
    {
      "name": "稳胆",
      "groups": [
        "百位"
      ],
      "min": 0,
      "max": 1
    },)"),
            std::string::npos)
      << saved;
  const auto again = load_scheme_text(saved);
  ASSERT_TRUE(again.ok());
  // Compares whole states, so the name given to the unnamed set and the buttons outside the sets
  // have to survive as well.
  EXPECT_EQ(*again, *loaded);
}

// An unnamed set is called by the smallest 组N no set of the file takes,
// whether the set that takes a name comes before or after it.
TEST(ToleranceSetsFile, UnnamedSetsTakeTheSmallestFreeName) {
  // The names are expected in the order of the file, one for each set, whether given or made up.
  struct Case {
    const char* sets;
    std::vector<std::string> names;
  };
  // The second case shows why all given names have to be known before any is made up: the first
  // unnamed set takes 组1, the next cannot take 组2 because a later set holds it, and so becomes 组3.
  for (const Case& c : {
           Case{R"([{"groups": ["百位"]}, {"name": "组1", "groups": ["十位"]}])", {"组2", "组1"}},
           Case{R"([{"groups": ["百位"]}, {"groups": ["十位"]}, {"name": "组2", "groups": []}])",
                {"组1", "组3", "组2"}},
           Case{R"([{"name": "组1", "groups": ["百位"]}, {"groups": ["十位"]}])", {"组1", "组2"}},
           Case{R"([{"groups": ["百位"]}, {"groups": ["十位"]}])", {"组1", "组2"}},
       }) {
    const auto loaded = load_scheme_text(std::string(R"({"tolerance_sets": )") + c.sets + "}");
    ASSERT_TRUE(loaded.ok()) << c.sets << ": " << loaded.error().message;
    std::vector<std::string> names;
    for (const panel::ToleranceSet& s : loaded->tolerance_sets) names.push_back(s.name);
    EXPECT_EQ(names, c.names) << c.sets;
  }
  // Two sets given one name stay refused.
  EXPECT_FALSE(load_scheme_text(R"({"tolerance_sets": [{"name": "组1", "groups": []},
                                                      {"name": "组1", "groups": []}]})")
                   .ok());
}

TEST(ToleranceSetsFile, WithoutTheKeyNothingIsWritten) {
  const auto loaded = load_scheme_text(R"({"checked": {"百位": ["1"]}, "tolerance": 1})");
  ASSERT_TRUE(loaded.ok());
  EXPECT_TRUE(loaded->tolerance_sets.empty());
  // Searches for the bare word, so neither the key nor an empty list may be written.
  EXPECT_EQ(save_scheme(*loaded).find("tolerance_sets"), std::string::npos);
  // An empty list is the same as no key.
  const auto empty = load_scheme_text(R"({"tolerance": 1, "tolerance_sets": []})");
  ASSERT_TRUE(empty.ok());
  // Also shows that an empty list may stand beside a "tolerance" above 0, which is refused as soon
  // as the list holds one set.
  EXPECT_EQ(*empty, *load_scheme_text(R"({"tolerance": 1})"));
}

// Each case carries both wordings of one error: the English line is compared in full, while for
// the Chinese one a characteristic part is enough.
struct BadSet {
  const char* name;
  const char* text;
  const char* message;  // the loader's line (English, for the command line)
  const char* reason;   // what the Chinese reason holds
};
void PrintTo(const BadSet& c, std::ostream* os) { *os << c.name; }

class BadToleranceSets : public testing::TestWithParam<BadSet> {};

TEST_P(BadToleranceSets, RefusedNamingTheKey) {
  const auto loaded = load_scheme_text(GetParam().text);
  ASSERT_FALSE(loaded.ok());
  // Equality, not a search: a change of wording in the loader has to be made here too.
  EXPECT_EQ(loaded.error().message, GetParam().message);
  const std::string why = loaded.error().chinese();
  EXPECT_NE(why.find(GetParam().reason), std::string::npos) << why;
  // Typical words of the English messages. Finding one in the Chinese reason means that a part was
  // passed through untranslated; quoted JSON keys are not among them. It is static so that the
  // expression is compiled once for all cases.
  static const std::regex english(R"(\b(expected|unknown|got|out of range|above|twice|already)\b)");
  EXPECT_FALSE(std::regex_search(why, english)) << why;
}

// Indexes count from 0 in English and from 1 in Chinese, so "set 0" is 第 1 个容错组. Each case breaks
// one rule only: "min_above_max" lists two groups, so that max 1 stays within their number, and
// the nine sets have no names that could clash. The long name has 17 characters, one above the
// limit, which counts characters and not their three bytes each. A name given as empty is refused,
// while a missing one is filled in.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadToleranceSets,
    testing::Values(
        BadSet{"unknown_group", R"({"tolerance_sets": [{"groups": ["百十"]}]})",
               R"("tolerance_sets"[0]."groups": unknown group "百十")",
               "\"tolerance_sets\" 的第 1 个容错组中的条件组 \"百十\" 不存在"},
        BadSet{"group_in_two_sets",
               R"({"tolerance_sets": [{"groups": ["和值"]}, {"groups": ["跨度", "和值"]}]})",
               R"("tolerance_sets"[1]."groups": group "和值" is already in set 0)",
               "已经在第 1 个容错组中"},
        BadSet{"group_twice_in_one_set", R"({"tolerance_sets": [{"groups": ["和值", "和值"]}]})",
               R"("tolerance_sets"[0]."groups": group "和值" is listed twice)", "列了两次"},
        BadSet{"min_above_max",
               R"({"tolerance_sets": [{"groups": ["和值", "跨度"], "min": 2, "max": 1}]})",
               R"("tolerance_sets"[0]: min 2 is above max 1)", "最少不符合数 2 大于最多不符合数 1"},
        BadSet{"max_above_size", R"({"tolerance_sets": [{"groups": ["和值"], "max": 2}]})",
               R"("tolerance_sets"[0]: max 2 is above the number of its groups (1))",
               "最多不符合数 2 大于它的条件组数 1"},
        BadSet{"nine_sets",
               R"({"tolerance_sets": [{"groups": []}, {"groups": []}, {"groups": []},
                   {"groups": []}, {"groups": []}, {"groups": []}, {"groups": []},
                   {"groups": []}, {"groups": []}]})",
               R"("tolerance_sets": at most 8 sets, got 9)", "最多 8 个容错组，文件中有 9 个"},
        BadSet{"no_groups", R"({"tolerance_sets": [{"name": "a"}]})",
               R"("tolerance_sets"[0]: no "groups" (an array of group names))", "缺少 \"groups\""},
        BadSet{"unknown_member", R"({"tolerance_sets": [{"groups": [], "k": 1}]})",
               R"("tolerance_sets"[0]: unknown member "k" (name, groups, min, max))",
               "未知的键 \"k\""},
        BadSet{"same_name",
               R"({"tolerance_sets": [{"groups": [], "name": "a"}, {"groups": [], "name": "a"}]})",
               R"("tolerance_sets"[1]."name": "a" names two sets)", "和前面的容错组重复"},
        BadSet{"empty_name", R"({"tolerance_sets": [{"groups": [], "name": ""}]})",
               R"("tolerance_sets"[0]."name": the name is empty)", "名称是空的"},
        BadSet{
            "long_name",
            R"({"tolerance_sets": [{"groups": [], "name": "一二三四五六七八九十一二三四五六七"}]})",
            R"("tolerance_sets"[0]."name": "一二三四五六七八九十一二三四五六七" is longer than 16 characters)",
            "超过 16 个字"},
        BadSet{"line_break_in_name", R"({"tolerance_sets": [{"groups": [], "name": "a\nb"}]})",
               R"("tolerance_sets"[0]."name": "a\nb" holds a control character)", "控制字符"},
        BadSet{"negative_min", R"({"tolerance_sets": [{"groups": [], "min": -1}]})",
               R"("tolerance_sets"[0]."min": -1 is out of range 0..41)", "超出范围 0..41"},
        BadSet{"max_as_text", R"({"tolerance_sets": [{"groups": [], "max": "1"}]})",
               R"("tolerance_sets"[0]."max": expected an integer 0..41, got a string)",
               "的类型不对：应为整数 0..41，文件中是字符串"},
        BadSet{"not_a_list", R"({"tolerance_sets": {"groups": []}})",
               R"("tolerance_sets": expected an array of sets, got an object)", "容错组的数组"},
        BadSet{
            "with_tolerance", R"({"tolerance": 1, "tolerance_sets": [{"groups": []}]})",
            R"("tolerance_sets": cannot be used with "tolerance" above 0 (the single tolerance is one set of every group; write it as a set))",
            "不能和大于 0 的 \"tolerance\" 同时使用"}),
    [](const testing::TestParamInfo<BadSet>& i) { return std::string(i.param.name); });

// Every recorded scheme with "tolerance": its single tolerance selects what
// one set of every tested group with [0, k] selects, number for number and
// with the same failed groups. (Its report is compared with the recorded one
// by the command-line tests.)
TEST(ToleranceSetsFile, SingleToleranceIsOneSetForEveryRecordedScheme) {
  // Counts the schemes really compared, for the check after the loop.
  int schemes = 0;
  for (const auto& entry : std::filesystem::directory_iterator(NUMSIEVE_GOLDEN_DIR)) {
    if (entry.path().extension() != ".json") continue;
    const auto text = read_file_bytes(entry.path(), kMaxSchemeFileBytes);
    ASSERT_TRUE(text.ok());
    // The closing quote belongs to the search: without it, files that only have "tolerance_sets"
    // would match as well.
    if (text->find("\"tolerance\"") == std::string::npos) continue;
    const auto k = load_scheme_text(*text);
    ASSERT_TRUE(k.ok()) << entry.path();
    panel::PanelState one = *k;
    // Has to go back to 0, because a single tolerance above 0 and a list of sets exclude each
    // other.
    one.tolerance = 0;
    std::uint64_t all = 0;
    // Collects the groups from the scheme as loaded, so the set covers those the single tolerance
    // applies to.
    for (GroupId g : engine::tolerance_groups(*k)) all |= group_bit(g);
    // The upper bound may not exceed the number of groups in the set: a tolerance of 2 with one
    // tested group becomes 1, which already lets every group fail.
    one.tolerance_sets = {{"全部", all, 0, std::min(k->tolerance, std::popcount(all))}};
    // Two sources with the same seed, one for each run, so a scheme with a random pick draws the
    // same numbers both times. With a shared source the second run would go on where the first
    // stopped.
    panel::RandomSource r1(5), r2(5);
    const engine::Selection a = engine::run_selection(*k, r1);
    const engine::Selection b = engine::run_selection(one, r2);
    EXPECT_EQ(a.result_list, b.result_list) << entry.path();
    // Equal results could still come from different failures, so the failed groups are compared
    // too.
    EXPECT_EQ(a.failed, b.failed) << entry.path();
    ++schemes;
  }
  // Without this the test would pass when the directory holds no scheme with a tolerance, having
  // compared nothing.
  EXPECT_GE(schemes, 1);
}

}  // namespace
}  // namespace numsieve::scheme
