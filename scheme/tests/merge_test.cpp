// 多方案合并: the numbers kept for every agreement range of merges of 1, 2
// and 5 sources, the report and its JSON, the agreement option, and the
// schemes run on one seed.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/testing/test_platform.h"
#include "scheme/merge.h"
#include "scheme/scheme.h"

namespace numsieve::scheme {
namespace {

MergeSource list(std::string name, std::vector<std::string> numbers) {
  MergeSource s;
  s.name = std::move(name);
  s.kind = MergeSource::Kind::list;
  s.numbers = std::move(numbers);
  return s;
}

// Five hand-made lists: 111 is in all five, 222 in A B C D, 333 in A B C,
// 444 in A B, 555 in A only, 666 in E only.
std::vector<MergeSource> five() {
  return {list("A", {"555", "444", "333", "222", "111"}), list("B", {"111", "222", "333", "444"}),
          list("C", {"333", "222", "111"}), list("D", {"111", "222"}), list("E", {"666", "111"})};
}

// By hand: how many of the five lists hold each number.
int agreeing(const std::string& n) {
  if (n == "111") return 5;
  if (n == "222") return 4;
  if (n == "333") return 3;
  if (n == "444") return 2;
  return 1;  // 555, 666
}

// The same five as schemes: 大底 schemes whose base holds the list's numbers,
// run as a merge runs them.
std::vector<MergeSource> five_schemes() {
  std::vector<MergeSource> schemes;
  for (const MergeSource& l : five()) {
    MergeSource s;
    s.name = l.name + ".json";
    panel::PanelState state;
    state.method = panel::Method::base_set;
    for (const std::string& n : l.numbers) state.base = state.base.str() + n + " ";
    s.state = state;
    schemes.push_back(std::move(s));
  }
  run_sources(schemes, 1, std::nullopt);
  return schemes;
}

TEST(Merge, EveryAgreementRangeOfOneTwoAndFiveSources) {
  const std::vector<std::string> all = {"111", "222", "333", "444", "555", "666"};
  for (bool schemes : {false, true})
    for (std::size_t n : {1u, 2u, 5u}) {
      std::vector<MergeSource> sources = schemes ? five_schemes() : five();
      sources.resize(n);
      for (int a = 1; a <= int(n); ++a)
        for (int b = a; b <= int(n); ++b) {
          const Merge m = merge_sources(sources, {a, b});
          std::vector<std::string> expected;
          // Agreement among the first n lists, counted by hand from the table above.
          for (const std::string& number : all) {
            int count = 0;
            for (const MergeSource& s : sources)
              count += std::count(s.numbers.begin(), s.numbers.end(), number) > 0;
            if (count >= a && count <= b) expected.push_back(number);
          }
          // Most agreeing first: the table's numbers are already in that order
          // (555 and 666 tie at 1 and come ascending).
          std::vector<std::string> got;
          for (const MergedNumber& k : m.numbers) {
            got.push_back(k.number);
            EXPECT_EQ(k.missing.size(), n - std::size_t(k.agreed));
          }
          EXPECT_EQ(got, expected) << n << (schemes ? " schemes, " : " lists, ") << a << "-" << b;
        }
    }
  // Spot checks against the hand table with all five.
  const Merge m = merge_sources(five(), {1, 5});
  for (const MergedNumber& k : m.numbers) EXPECT_EQ(k.agreed, agreeing(k.number)) << k.number;
}

TEST(Merge, ReportGroupsByAgreementAndNamesTheMissingSources) {
  const std::vector<MergeSource> sources = five();
  const Merge m = merge_sources(sources, {3, 5});
  EXPECT_EQ(merge_report(sources, m),
            "多方案合并：5个方案，保留被3～5个方案选中的号码\r\n"
            "方案1：A（号码文件）    共有5注\r\n"
            "方案2：B（号码文件）    共有4注\r\n"
            "方案3：C（号码文件）    共有3注\r\n"
            "方案4：D（号码文件）    共有2注\r\n"
            "方案5：E（号码文件）    共有2注\r\n"
            "符合条件的号码    共有3注\r\n"
            "5 个方案都选中：111 \r\n"
            "4 个方案选中：222 \r\n"
            "3 个方案选中：333 \r\n"
            "\r\n"
            "未选明细：\r\n"
            "222 未选：E\r\n"
            "333 未选：D E\r\n");
  EXPECT_EQ(merge_json(sources, merge_sources(sources, {5, 5})),
            R"({
  "sources": [
    {
      "name": "A",
      "kind": "list",
      "count": 5
    },
    {
      "name": "B",
      "kind": "list",
      "count": 4
    },
    {
      "name": "C",
      "kind": "list",
      "count": 3
    },
    {
      "name": "D",
      "kind": "list",
      "count": 2
    },
    {
      "name": "E",
      "kind": "list",
      "count": 2
    }
  ],
  "agree": {
    "min": 5,
    "max": 5
  },
  "count": 1,
  "numbers": [
    {
      "number": "111",
      "agreed": 5,
      "missing": []
    }
  ]
}
)");
}

TEST(Merge, NothingKeptSaysSo) {
  const std::vector<MergeSource> sources = {list("A", {"123"}), list("B", {"456"})};
  EXPECT_EQ(merge_report(sources, merge_sources(sources, {2, 2})),
            "多方案合并：2个方案，保留被2个方案选中的号码\r\n"
            "方案1：A（号码文件）    共有1注\r\n"
            "方案2：B（号码文件）    共有1注\r\n"
            "符合条件的号码    共有0注\r\n"
            "没有号码被这么多方案同时选中。\r\n");
}

struct AgreeCase {
  const char* name;
  const char* text;
  std::size_t sources;
  bool ok;
  AgreeRange range;
};
void PrintTo(const AgreeCase& c, std::ostream* os) { *os << c.name; }

class Agree : public testing::TestWithParam<AgreeCase> {};

TEST_P(Agree, ReadsTheRange) {
  const auto r = parse_agree(GetParam().text, GetParam().sources);
  ASSERT_EQ(r.ok(), GetParam().ok) << (r.ok() ? "" : r.error().message);
  if (r.ok()) {
    EXPECT_EQ(*r, GetParam().range);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Agree,
    testing::Values(
        AgreeCase{"empty_is_all", "", 5, true, {5, 5}}, AgreeCase{"at_least", "2", 5, true, {2, 5}},
        AgreeCase{"range", "2-3", 5, true, {2, 3}}, AgreeCase{"one_of_one", "1", 1, true, {1, 1}},
        AgreeCase{"zero", "0", 5, false, {}}, AgreeCase{"above_sources", "2-6", 5, false, {}},
        AgreeCase{"reversed", "3-2", 5, false, {}}, AgreeCase{"letters", "two", 5, false, {}},
        AgreeCase{"open_end", "2-", 5, false, {}}, AgreeCase{"sign", "+2", 5, false, {}}),
    [](const testing::TestParamInfo<AgreeCase>& i) { return std::string(i.param.name); });

TEST(Merge, SchemesRunOnOneSeedAndTheCommonBase) {
  // Two 大底 schemes cut at random to 3 numbers: with one seed both keep the
  // same three, so their intersection is those three.
  auto a = load_scheme_text(
      R"({"method": "大底", "base": "111 222 333 444 555 666", "random_pick": true, "pick_count": "3"})");
  ASSERT_TRUE(a.ok());
  MergeSource s1, s2;
  s1.name = "a.json";
  s1.state = *a;
  s2 = s1;
  s2.name = "b.json";
  std::vector<MergeSource> sources = {s1, s2};
  run_sources(sources, 42, std::nullopt);
  EXPECT_EQ(sources[0].numbers.size(), 3u);
  EXPECT_EQ(sources[0].numbers, sources[1].numbers);
  EXPECT_EQ(merge_sources(sources, {2, 2}).numbers.size(), 3u);
  // A common base replaces the schemes' own.
  run_sources(sources, 42, std::string("777 888"));
  EXPECT_EQ(sources[0].numbers.size(), 2u);
  EXPECT_EQ(sources[0].numbers[0], "777");
}

TEST(Merge, StraightAndGroupSchemesDoNotMix) {
  MergeSource straight, group;
  straight.name = "直.json";
  straight.state = panel::PanelState{};
  group.name = "组.json";
  group.state = panel::PanelState{};
  group.state->type = panel::NumberType::group6_group;
  const std::vector<MergeSource> have = {straight};
  EXPECT_TRUE(joining_problem(have, group).has_value());
  EXPECT_EQ(english(*joining_problem(have, group)),
            "组.json lists group numbers, 直.json straight numbers: merge schemes of one kind "
            "(直选 or 组选)");
  EXPECT_EQ(
      chinese(*joining_problem(have, group)),
      "“组.json”选的是组选号码，“直.json”选的是直选号码：只能合并同一类（直选或组选）的方案。");
  EXPECT_FALSE(joining_problem(have, straight).has_value());
  EXPECT_FALSE(joining_problem(have, list("x.txt", {"123"})).has_value());
  const std::vector<MergeSource> full(kMaxMergeSources, list("x", {}));
  EXPECT_TRUE(joining_problem(full, list("y", {})).has_value());
}

// Schemes are told by their content: the same two schemes saved as
// .numsieve (as 保存方案 proposes) and as .json merge to the same report,
// apart from the names; a list of numbers ending in .json is still a list.
TEST(Merge, SchemesAreToldByTheirContentNotTheirEnding) {
  const auto dir = std::filesystem::temp_directory_path() /
                   ("numsieve-merge-endings-" + std::to_string(test_platform::process_id()));
  std::filesystem::create_directories(dir);
  const auto write = [&](const std::string& name, std::string_view text) {
    std::ofstream(dir / name, std::ios::binary) << text;
    return dir / name;
  };
  const std::string sum = R"({"checked": {"和值": ["10"]}})";
  const std::string span = R"({"checked": {"跨度": ["5"]}})";
  const auto report = [](std::vector<std::filesystem::path> paths) {
    std::vector<MergeSource> sources;
    for (const auto& p : paths) {
      auto s = load_source(p);
      EXPECT_TRUE(s.ok()) << s.error().message;
      if (!s.ok()) return std::string();
      sources.push_back(std::move(s).value());
    }
    run_sources(sources, 1, std::nullopt);
    return merge_report(sources, merge_sources(sources, AgreeRange{2, 2}));
  };
  std::string as_numsieve = report({write("a.numsieve", sum), write("b.numsieve", span)});
  const std::string as_json = report({write("a.json", sum), write("b.json", span)});
  for (std::size_t at; (at = as_numsieve.find(".numsieve")) != std::string::npos;)
    as_numsieve.replace(at, 9, ".json");
  EXPECT_EQ(as_numsieve, as_json);
  EXPECT_NE(as_json.find("符合条件的号码    共有9注"), std::string::npos) << as_json;
  EXPECT_EQ(as_json.find("号码文件"), std::string::npos) << as_json;

  const auto list = load_source(write("list.json.txt", "123 456"));
  ASSERT_TRUE(list.ok());
  EXPECT_EQ(list->kind, MergeSource::Kind::list);
  const auto numbers_named_json = load_source(write("numbers.json", "123 456"));
  ASSERT_TRUE(numbers_named_json.ok());
  EXPECT_EQ(numbers_named_json->kind, MergeSource::Kind::list);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace numsieve::scheme
