// The window's reasons for a refused scheme file: Chinese, saying what was
// expected and where, never the loader's English.
#include <gtest/gtest.h>

#include <regex>

#include "scheme/chinese_reason.h"
#include "scheme/scheme.h"

namespace numsieve::scheme {
namespace {

struct ReasonCase {
  const char* name;
  const char* text;    // the scheme file
  const char* reason;  // what the Chinese reason must hold
};

class ChineseReason : public testing::TestWithParam<ReasonCase> {};

TEST_P(ChineseReason, SaysWhatAndWhere) {
  const auto loaded = load_scheme_text(GetParam().text);
  ASSERT_FALSE(loaded.ok());
  const std::string why = chinese_reason(loaded.error());
  EXPECT_NE(why.find(GetParam().reason), std::string::npos) << why;
  // None of the loader's English words is left.
  static const std::regex english(
      R"(\b(invalid|expected|unknown|got|out of range|occurs|twice)\b)");
  EXPECT_FALSE(std::regex_search(why, english)) << why;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChineseReason,
    testing::Values(
        ReasonCase{"a_text_file", "123 456 789\n", "这不是方案文件：第 1 行第"},
        ReasonCase{"gbk_bytes", "\xD4\xAD\xCA\xBC", "不是 JSON 格式"},
        ReasonCase{"broken_json_on_line_3", "{\n  \"type\": \"组选号\",\n  \"method\" \"大底\"\n}",
                   "第 3 行"},
        ReasonCase{"not_an_object", "[1, 2]",
                   "整个文件 的类型不对：应为一个 JSON 对象，文件中是数组"},
        ReasonCase{"unknown_key", "{\"colour\": 1}", "未知的键 \"colour\""},
        ReasonCase{"unknown_value", "{\"type\": \"直选\"}", "\"type\" 的值 \"直选\" 无效"},
        ReasonCase{"unknown_group", "{\"checked\": {\"和数\": [\"1\"]}}", "条件组 \"和数\" 不存在"},
        ReasonCase{"unknown_caption", "{\"checked\": {\"和值\": [\"99\"]}}", "中没有按钮 \"99\""},
        ReasonCase{"wrong_type", "{\"gold\": \"yes\"}",
                   "\"gold\" 的类型不对：应为true 或 false，文件中是字符串"},
        ReasonCase{"position_out_of_range", "{\"position\": 7}",
                   "\"position\" 的值 7 超出范围 -1..3"},
        ReasonCase{"pick_count", "{\"pick_count\": \"-5\"}", "不是注数"},
        ReasonCase{"twice", "{\"gold\": true, \"gold\": false}", "出现了两次"}),
    [](const testing::TestParamInfo<ReasonCase>& row) { return std::string(row.param.name); });

TEST(ChineseReason, AFileErrorKeepsItsMessage) {
  const Error e{ErrorCode::io, "cannot open /x: No such file or directory", 2};
  EXPECT_EQ(chinese_reason(e), e.message);  // the window words storage errors itself
}

}  // namespace
}  // namespace numsieve::scheme
