/*
 * Translates the scheme loader's English error messages into Chinese by matching the whole message
 * against patterns and placing the captured parts in a Chinese sentence. Messages about a single
 * tolerance set are tried first, then the others from the specific patterns to the general ones.
 * The patterns mirror the loader's wording, so changing a message there means changing its pattern
 * here; a message that nothing matches is returned in English. The regexes are function-local
 * statics, compiled once on first use.
 */
#include "scheme/chinese_reason.h"

#include <regex>
#include <string_view>

namespace numsieve::scheme {
namespace {

// The loader's wording of a type ("a string", "an array of captions").
std::string type_in_chinese(const std::string& english) {
  // Entries are compared for equality, so their order does not matter and "a string" cannot catch
  // "a string of digits".
  static const std::pair<const char*, const char*> kTypes[] = {
      {"true or false", "true 或 false"},
      {"a string of digits", "由数字组成的字符串"},
      {"a string", "字符串"},
      {"an object of group name -> array of captions", "以条件组名为键、按钮名数组为值的对象"},
      {"an array of captions", "按钮名的数组"},
      {"captions as strings", "字符串形式的按钮名"},
      {"an array of group names", "条件组名的数组"},
      {"group names as strings", "字符串形式的条件组名"},
      {"an array of row names", "行名的数组"},
      {"row names as strings", "字符串形式的行名"},
      {"an array of up to 4 strings", "最多 4 个字符串的数组"},
      {"a JSON object", "一个 JSON 对象"},
      {"an array of sets", "容错组的数组"},
      {"an object with name, groups, min and max", "含 name、groups、min、max 的对象"},
      {"an integer", "整数"},
      {"a number", "数"},
      {"a boolean", "true 或 false"},
      {"an array", "数组"},
      {"an object", "对象"},
      {"null", "null"},
  };
  for (const auto& [en, zh] : kTypes)
    if (english == en) return zh;
  // Keeps whatever follows the 11 characters of the prefix, usually a range: "an integer 0..9"
  // becomes "整数 0..9". Other unknown wording is passed on in English.
  if (english.rfind("an integer ", 0) == 0) return "整数 " + english.substr(11);
  return english;
}

// Only the phrase for the whole document is translated; other places are key names, which must
// stay as they are spelled in the file.
std::string where_in_chinese(const std::string& where) {
  return where == "the scheme" ? std::string("整个文件") : where;
}

// The reasons a 容错组 of "tolerance_sets" is refused; empty when `m` is
// not about one.
std::string tolerance_set_reason(const std::string& m) {
  std::smatch g;
  static const std::regex too_many(R"(^"tolerance_sets": at most (\d+) sets, got (\d+)$)");
  static const std::regex with_k(R"(^"tolerance_sets": cannot be used with "tolerance".*$)");
  // Captures the set's index, the optional quoted member with its leading dot, and the reason
  // itself. The reason is matched separately below.
  static const std::regex in_set(R"(^"tolerance_sets"\[(\d+)\](\."[a-z]+")?: (.*)$)");
  if (std::regex_match(m, g, too_many))
    return "\"tolerance_sets\" 最多 " + g[1].str() + " 个容错组，文件中有 " + g[2].str() + " 个。";
  if (std::regex_match(m, g, with_k))
    return "\"tolerance_sets\" 不能和大于 0 的 \"tolerance\" "
           "同时使用（单个容错数就是包含全部条件的一个容错组，"
           "请把它写成一个容错组）。";
  // An empty result sends the message on to the general patterns. A wrong type for
  // "tolerance_sets" itself, with no index in brackets, takes that way.
  if (!std::regex_match(m, g, in_set)) return {};
  // The loader counts sets from 0 and the Chinese text from 1, so [0] becomes 第 1 个.
  const std::string set =
      "\"tolerance_sets\" 的第 " + std::to_string(std::stoi(g[1].str()) + 1) + " 个容错组";
  // A named copy is needed because the matches in `r` point into this string. `r` is separate from
  // `g`, whose member capture is still used further down.
  const std::string rest = g[3].str();
  std::smatch r;
  static const std::regex no_groups(R"(^no "groups".*$)");
  static const std::regex unknown_group(R"(^unknown group (".*")$)");
  static const std::regex twice(R"(^group (".*") is listed twice$)");
  static const std::regex other_set(R"(^group (".*") is already in set (\d+)$)");
  static const std::regex min_above(R"(^min (\d+) is above max (\d+)$)");
  static const std::regex max_above(R"(^max (\d+) is above the number of its groups \((\d+)\)$)");
  // The loader's bracketed list is matched but not captured, since the Chinese sentence spells out
  // the allowed keys itself. A new member therefore has to be added to that sentence too.
  static const std::regex member(R"(^unknown member (".*") \(.*\)$)");
  static const std::regex empty_name(R"(^the name is empty$)");
  static const std::regex long_name(R"(^(".*") is longer than (\d+) characters$)");
  static const std::regex control(R"(^(".*") holds a control character$)");
  static const std::regex taken(R"(^(".*") names two sets$)");
  // The range and type patterns start with a free capture and are tried last. Quoted names can
  // hold any words: a set called "a is out of range b" that occurs twice would otherwise be
  // reported as a range error.
  static const std::regex range(R"(^(.*) is out of range (.*)$)");
  static const std::regex type(R"(^expected (.*), got (.*)$)");
  if (std::regex_match(rest, r, no_groups)) return set + "缺少 \"groups\"（条件组名的数组）。";
  if (std::regex_match(rest, r, unknown_group))
    return set + "中的条件组 " + r[1].str() + " 不存在。";
  if (std::regex_match(rest, r, twice)) return set + "中条件组 " + r[1].str() + " 列了两次。";
  // The second index is also counted from 0 in the message and raised by one here.
  if (std::regex_match(rest, r, other_set))
    return set + "中的条件组 " + r[1].str() + " 已经在第 " +
           std::to_string(std::stoi(r[2].str()) + 1) +
           " 个容错组中，一个条件组只能属于一个容错组。";
  if (std::regex_match(rest, r, min_above))
    return set + "的最少不符合数 " + r[1].str() + " 大于最多不符合数 " + r[2].str() + "。";
  if (std::regex_match(rest, r, max_above))
    return set + "的最多不符合数 " + r[1].str() + " 大于它的条件组数 " + r[2].str() + "。";
  if (std::regex_match(rest, r, member))
    return set + "中有未知的键 " + r[1].str() + "（应为 name、groups、min、max）。";
  if (std::regex_match(rest, r, empty_name)) return set + "的名称是空的。";
  if (std::regex_match(rest, r, long_name))
    return set + "的名称 " + r[1].str() + " 超过 " + r[2].str() + " 个字。";
  if (std::regex_match(rest, r, control)) return set + "的名称 " + r[1].str() + " 含有控制字符。";
  if (std::regex_match(rest, r, taken))
    return set + "的名称 " + r[1].str() + " 和前面的容错组重复。";
  // Drops the dot, so ."min" turns into "min" after a space. With no member the key stays empty
  // and the sentence speaks of the set as a whole: a string as the "min" of set 0 gives 的第 1 个容错组
  // "min" 的类型不对.
  const std::string key = g[2].matched ? " " + g[2].str().substr(1) : std::string();
  if (std::regex_match(rest, r, range))
    return set + key + " 的值 " + r[1].str() + " 超出范围 " + r[2].str() + "。";
  if (std::regex_match(rest, r, type))
    return set + key + " 的类型不对：应为" + type_in_chinese(r[1].str()) + "，文件中是" +
           type_in_chinese(r[2].str()) + "。";
  return {};
}

}  // namespace

std::string chinese_reason(const Error& error) {
  const std::string& m = error.message;
  // This must come before the general patterns, because `wrong_type` would also accept a message
  // about one set and show its raw zero-based index.
  if (std::string sets = tolerance_set_reason(m); !sets.empty()) return sets;
  std::smatch g;
  static const std::regex json_at(R"(^invalid JSON at line (\d+), column (\d+): .*)");
  static const std::regex zero_byte(R"(^invalid JSON: a zero byte at byte (\d+)$)");
  static const std::regex twice(R"(^invalid JSON: the key (".*") occurs twice in one object$)");
  // Matches any message about invalid JSON, including those of the three patterns above it, so it
  // has to be tested after them.
  static const std::regex other_json(R"(^invalid JSON: .*)");
  static const std::regex unknown_key(R"(^unknown key (".*")$)");
  static const std::regex wrong_type(R"(^(.*): expected (.*), got (.*)$)");
  static const std::regex unknown_value(R"(^(".*"): unknown value (".*") \(one of (.*)\)$)");
  static const std::regex unknown_group(R"(^(".*"): unknown group (".*")$)");
  static const std::regex unknown_caption(R"(^(.*): unknown caption (".*")$)");
  static const std::regex no_select_all(R"(^"select_all": group (".*") has no select-all button$)");
  static const std::regex unknown_row(R"(^"include": unknown row (".*") \(.*\)$)");
  static const std::regex not_a_count(R"(^"pick_count": (".*") is not a count.*$)");
  static const std::regex out_of_range(R"(^(".*"): (.*) is out of range (.*)$)");
  static const std::regex too_many_boxes(R"(^"compound": at most 4 boxes, got (\d+)$)");

  // Shared by the three answers that say the file is not a scheme at all. It has no final 。, which
  // each of them adds.
  const std::string expected =
      "方案文件应是一个 JSON 对象，例如 {\"checked\": {\"和值\": [\"10\", \"11\"]}}（见 "
      "docs/scheme-format.md）";
  if (std::regex_match(m, g, json_at))
    return "这不是方案文件：第 " + g[1].str() + " 行第 " + g[2].str() + " 列不是 JSON 格式。" +
           expected + "。";
  if (std::regex_match(m, g, zero_byte))
    return "这不是方案文件：第 " + g[1].str() + " 个字节是零字节，文件不是文本。" + expected + "。";
  if (std::regex_match(m, g, twice)) return "键 " + g[1].str() + " 在同一个对象中出现了两次。";
  if (std::regex_match(m, g, other_json))
    return "这不是方案文件：内容不是可用的 JSON。" + expected + "。";
  if (std::regex_match(m, g, unknown_key)) return "未知的键 " + g[1].str() + "。";
  // The list of allowed values is copied from the message, so it follows the loader without a
  // change here.
  if (std::regex_match(m, g, unknown_value))
    return g[1].str() + " 的值 " + g[2].str() + " 无效，应为以下之一：" + g[3].str() + "。";
  if (std::regex_match(m, g, unknown_group))
    return g[1].str() + " 中的条件组 " + g[2].str() + " 不存在。";
  if (std::regex_match(m, g, no_select_all)) return "条件组 " + g[1].str() + " 没有全选按钮。";
  // The loader's own list in brackets is not captured; the three row names are written out here
  // and must be kept in step with it.
  if (std::regex_match(m, g, unknown_row))
    return "\"include\" 中的行 " + g[1].str() + " 不存在（应为 二码、组三对码 或 组三单码）。";
  if (std::regex_match(m, g, unknown_caption))
    return g[1].str() + " 中没有按钮 " + g[2].str() + "。";
  if (std::regex_match(m, g, not_a_count))
    return "\"pick_count\" 的值 " + g[1].str() +
           " 不是注数（应为由数字组成的字符串，例如 \"20\"）。";
  if (std::regex_match(m, g, too_many_boxes))
    return "\"compound\" 最多 4 个框，文件中有 " + g[1].str() + " 个。";
  if (std::regex_match(m, g, out_of_range))
    return g[1].str() + " 的值 " + g[2].str() + " 超出范围 " + g[3].str() + "。";
  // Tried last because its captures accept any text. A bad "pick_count" value that itself contains
  // ": expected b, got c" would match it too and be described as a wrong type.
  if (std::regex_match(m, g, wrong_type))
    return where_in_chinese(g[1].str()) + " 的类型不对：应为" + type_in_chinese(g[2].str()) +
           "，文件中是" + type_in_chinese(g[3].str()) + "。";
  // Unknown wording is still shown, in English, rather than lost.
  return m;
}

}  // namespace numsieve::scheme
