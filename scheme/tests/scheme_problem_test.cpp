// Why a scheme file was refused, as the window and the command line say it:
// every fault worded in both languages, the Chinese saying what was
// expected and where without a word of the English line, and the English
// line of real files as the command line prints it.
#include <gtest/gtest.h>

#include <regex>

#include "common/testing/latin_words.h"
#include "scheme/given_file.h"
#include "scheme/merge.h"
#include "scheme/scheme.h"
#include "scheme/scheme_problem.h"

namespace numsieve::scheme {
namespace {

// Latin words left in a Chinese text once the parts quoted from the file
// ("...") and the names a scheme file is written with are taken out.
std::string latin_words(std::string text) {
  static const std::regex quoted(R"("[^"]*")");
  static const std::regex names(
      R"(\b(JSON|true|false|null|name|groups|min|max|docs/scheme-format\.md)\b)");
  text = std::regex_replace(text, quoted, "");
  text = std::regex_replace(text, names, "");
  static const std::regex word(R"([A-Za-z]{2,})");
  std::string found;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), word); it != std::sregex_iterator();
       ++it)
    found += it->str() + " ";
  return found;
}

constexpr int kLastFault = static_cast<int>(SchemeFault::anchor_incomplete);
constexpr int kLastExpected = static_cast<int>(Expected::anchor_object);
constexpr int kLastKind = static_cast<int>(JsonKind::null);

TEST(SchemeProblem, EveryFaultHasWordsInBothLanguages) {
  for (int f = 0; f <= kLastFault; ++f)
    for (int set : {-1, 2}) {
      SchemeProblem p;
      p.fault = static_cast<SchemeFault>(f);
      p.where = set < 0 ? "\"gold\"" : "\"tolerance_sets\"[2].\"min\"";
      p.set = set;
      p.member = set < 0 ? "" : "min";
      p.value = "\"abc\"";
      p.detail =
          "直选号, 组选号";  // the allowed values (the parser's words are never shown in Chinese)
      p.range = "0..41";
      p.line = 3, p.column = 7, p.byte = 7, p.count = 5, p.limit = 4, p.other = 1;
      const std::string en = english(p), zh = chinese(p);
      EXPECT_FALSE(en.empty()) << f;
      EXPECT_FALSE(zh.empty()) << f;
      EXPECT_EQ(latin_words(zh), "") << f << ": " << zh;
      // The facts reach both: the value quoted from the file where there is one.
      if (en.find("\"abc\"") != std::string::npos) {
        EXPECT_NE(zh.find("\"abc\""), std::string::npos) << f << ": " << zh;
      }
    }
  for (int e = 0; e <= kLastExpected; ++e)
    for (int k = 0; k <= kLastKind; ++k) {
      SchemeProblem p;
      p.fault = SchemeFault::wrong_type;
      p.where = "\"base\"";
      p.expected = static_cast<Expected>(e);
      p.got = static_cast<JsonKind>(k);
      p.range = "-1..3";
      EXPECT_EQ(latin_words(chinese(p)), "") << chinese(p);
      EXPECT_NE(english(p).find(": expected "), std::string::npos);
    }
}

struct ReasonCase {
  const char* name;
  std::string text;     // the scheme file
  const char* english;  // the command line's line
  const char* reason;   // what the Chinese reason holds
};

void PrintTo(const ReasonCase& c, std::ostream* os) { *os << c.name; }

class ReadFiles : public testing::TestWithParam<ReasonCase> {};

TEST_P(ReadFiles, SayWhatAndWhere) {
  const auto loaded = load_scheme_text(GetParam().text);
  ASSERT_FALSE(loaded.ok());
  EXPECT_EQ(loaded.error().message, GetParam().english);
  ASSERT_NE(loaded.error().problem_as<SchemeProblem>(), nullptr);
  const std::string why = loaded.error().chinese();
  EXPECT_NE(why.find(GetParam().reason), std::string::npos) << why;
  EXPECT_EQ(latin_words(why), "") << why;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadFiles,
    testing::Values(
        ReasonCase{"a_text_file", "123 456 789\n",
                   "invalid JSON at line 1, column 7: syntax error while parsing value - "
                   "unexpected number literal; expected end of input",
                   "这不是方案文件：第 1 行第 7 列"},
        ReasonCase{"broken_json_on_line_3", "{\n  \"type\": \"组选号\",\n  \"method\" \"大底\"\n}",
                   "invalid JSON at line 3, column 19: syntax error while parsing object "
                   "separator - unexpected string literal; expected ':'",
                   "第 3 行"},
        // The offset counts from 0, the reader from 1: the zero is the 8th byte.
        ReasonCase{"zero_byte", std::string("{\"a\":1}\0", 8),
                   "invalid JSON: a zero byte at byte 7", "第 8 个字节是零字节"},
        ReasonCase{"not_an_object", "[1, 2]", "the scheme: expected a JSON object, got an array",
                   "整个文件 的类型不对：应为一个 JSON 对象，文件中是数组"},
        ReasonCase{"unknown_key", "{\"colour\": 1}", "unknown key \"colour\"",
                   "未知的键 \"colour\""},
        ReasonCase{"unknown_value", "{\"type\": \"直选\"}",
                   "\"type\": unknown value \"直选\" (one of 直选号, 组六直选, 组三直选, 组选号, "
                   "组六组选, 组三组选)",
                   "\"type\" 的值 \"直选\" 无效"},
        ReasonCase{"unknown_group", "{\"checked\": {\"和数\": [\"1\"]}}",
                   "\"checked\": unknown group \"和数\"", "条件组 \"和数\" 不存在"},
        ReasonCase{"unknown_caption", "{\"checked\": {\"和值\": [\"99\"]}}",
                   "\"checked\".\"和值\": unknown caption \"99\"", "中没有按钮 \"99\""},
        ReasonCase{"wrong_type", "{\"gold\": \"yes\"}",
                   "\"gold\": expected true or false, got a string",
                   "\"gold\" 的类型不对：应为true 或 false，文件中是字符串"},
        ReasonCase{"position_out_of_range", "{\"position\": 7}",
                   "\"position\": 7 is out of range -1..3", "\"position\" 的值 7 超出范围 -1..3"},
        ReasonCase{"pick_count", "{\"pick_count\": \"-5\"}",
                   "\"pick_count\": \"-5\" is not a count (a string of digits 0..9, e.g. \"20\")",
                   "不是注数"},
        ReasonCase{"twice", "{\"gold\": true, \"gold\": false}",
                   "invalid JSON: the key \"gold\" occurs twice in one object", "出现了两次"},
        ReasonCase{"no_select_all", "{\"select_all\": [\"胆码\"]}",
                   "\"select_all\": group \"胆码\" has no select-all button",
                   "条件组 \"胆码\" 没有全选按钮"},
        ReasonCase{"unknown_row", "{\"include\": [\"三码\"]}",
                   "\"include\": unknown row \"三码\" (one of 二码, 组三对码, 组三单码)",
                   "\"include\" 中的行 \"三码\" 不存在"},
        ReasonCase{"too_many_boxes", "{\"compound\": [\"1\", \"2\", \"3\", \"4\", \"5\"]}",
                   "\"compound\": at most 4 boxes, got 5", "最多 4 个框，文件中有 5 个"},
        ReasonCase{"anchor_without_issue", "{\"anchor\": {\"lottery\": \"3d\"}}",
                   "\"anchor\": no \"issue\"", "缺少 \"issue\"（历史条件所依据的彩种和期号）"},
        ReasonCase{"anchor_of_another_lottery",
                   "{\"anchor\": {\"lottery\": \"ssq\", \"issue\": 1}}",
                   "\"anchor\".\"lottery\": unknown value \"ssq\" (one of \"3d\", \"pl3\")",
                   "的值 \"ssq\" 无效"},
        ReasonCase{"a_huge_number", "{\"tolerance\": 1e400}",
                   "invalid JSON: number overflow parsing '1e400'", "内容不是可用的 JSON"}),
    [](const testing::TestParamInfo<ReasonCase>& row) { return std::string(row.param.name); });

TEST(SchemeProblem, AFileErrorIsNoSchemeProblem) {
  const auto missing = load_scheme_file("/nonexistent/numsieve/a.numsieve");
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error().problem_as<SchemeProblem>(), nullptr);
}

// A file handed to the program that is no scheme and no text of numbers,
// and a source that cannot join a merge: every kind in both languages.
TEST(GivenProblem, EveryKindInBothLanguages) {
  const Error inner = load_scheme_text("{\"colour\": 1}").error();
  for (int k = static_cast<int>(GivenKind::broken_scheme);
       k <= static_cast<int>(GivenKind::too_large); ++k)
    for (bool scheme : {false, true}) {
      GivenProblem p;
      p.kind = static_cast<GivenKind>(k);
      p.path = "/home/玩家/方案.numsieve";
      p.inner = inner;
      p.limit = 4u << 20;
      p.scheme = scheme;
      EXPECT_FALSE(english(p).empty());
      EXPECT_EQ(numsieve::chinese_check::latin_words(chinese(p)), "") << chinese(p);
    }
  for (bool group : {false, true}) {
    const JoinProblem mixed{JoinProblem::Kind::mixed_kinds, "甲.numsieve", "乙.json", group};
    EXPECT_EQ(numsieve::chinese_check::latin_words(chinese(mixed)), "") << chinese(mixed);
  }
  EXPECT_EQ(numsieve::chinese_check::latin_words(chinese(JoinProblem{})), "");
}

}  // namespace
}  // namespace numsieve::scheme
