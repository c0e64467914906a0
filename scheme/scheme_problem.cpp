/*
 * Turns a SchemeProblem into one sentence, in English or in Chinese. Each of the two public
 * functions switches on the fault and joins fixed words with the fields that fault uses, so the
 * code that fills in the problem must set those fields first. A type mismatch also goes through
 * the expected_ and kind_ helpers, which word the wanted and the found JSON type. The functions
 * keep no state and check nothing: a field left at its default goes into the text as it is.
 */
#include "scheme/scheme_problem.h"

namespace numsieve::scheme {
namespace {

// Gives the words after "expected" in a wrong_type line. They carry their own article because the
// caller adds none.
std::string expected_english(const SchemeProblem& p) {
  switch (p.expected) {
    case Expected::true_or_false: return "true or false";
    case Expected::string: return "a string";
    case Expected::string_of_digits: return "a string of digits";
    case Expected::checked_object: return "an object of group name -> array of captions";
    case Expected::caption_array: return "an array of captions";
    case Expected::captions_as_strings: return "captions as strings";
    case Expected::group_name_array: return "an array of group names";
    case Expected::group_names_as_strings: return "group names as strings";
    case Expected::row_name_array: return "an array of row names";
    case Expected::row_names_as_strings: return "row names as strings";
    case Expected::compound_array: return "an array of up to 4 strings";
    case Expected::json_object: return "a JSON object";
    case Expected::set_array: return "an array of sets";
    case Expected::set_object: return "an object with name, groups, min and max";
    // The one case that reads another field: a range of "-1..3" gives "an integer -1..3", while an
    // empty range would leave a trailing space.
    case Expected::integer_in_range: return "an integer " + p.range;
    case Expected::anchor_object: return "an object with lottery and issue";
  }
  // Reached only if the value matches no enumerator. The switch has no default label, so a
  // compiler that warns about unhandled enumerators can point out a newly added one; otherwise it
  // would end up here as empty text.
  return {};
}

// Chinese counterpart of expected_english; a new Expected value needs a case in both. It follows
// 应为 directly in the sentence.
std::string expected_chinese(const SchemeProblem& p) {
  switch (p.expected) {
    case Expected::true_or_false: return "true 或 false";
    case Expected::string: return "字符串";
    case Expected::string_of_digits: return "由数字组成的字符串";
    case Expected::checked_object: return "以条件组名为键、按钮名数组为值的对象";
    case Expected::caption_array: return "按钮名的数组";
    case Expected::captions_as_strings: return "字符串形式的按钮名";
    case Expected::group_name_array: return "条件组名的数组";
    case Expected::group_names_as_strings: return "字符串形式的条件组名";
    case Expected::row_name_array: return "行名的数组";
    case Expected::row_names_as_strings: return "字符串形式的行名";
    case Expected::compound_array: return "最多 4 个字符串的数组";
    case Expected::json_object: return "一个 JSON 对象";
    case Expected::set_array: return "容错组的数组";
    case Expected::set_object: return "含 name、groups、min、max 的对象";
    case Expected::integer_in_range: return "整数 " + p.range;
    case Expected::anchor_object: return "含 \"lottery\" 和 \"issue\" 的对象";
  }
  return {};
}

// Words the type that was found. Integer and number are separate so that a mismatch between them
// stays readable: 1.5 reported as a number gives "expected an integer 0..41, got a number".
std::string kind_english(JsonKind k) {
  switch (k) {
    case JsonKind::integer: return "an integer";
    case JsonKind::number: return "a number";
    case JsonKind::string: return "a string";
    case JsonKind::boolean: return "a boolean";
    case JsonKind::array: return "an array";
    case JsonKind::object: return "an object";
    case JsonKind::null: return "null";
  }
  return {};
}

std::string kind_chinese(JsonKind k) {
  switch (k) {
    case JsonKind::integer: return "整数";
    case JsonKind::number: return "数";
    case JsonKind::string: return "字符串";
    case JsonKind::boolean: return "true 或 false";
    case JsonKind::array: return "数组";
    case JsonKind::object: return "对象";
    case JsonKind::null: return "null";
  }
  return {};
}

// Takes long long so that the counters of SchemeProblem and the int set index share one
// conversion.
std::string n(long long v) { return std::to_string(v); }

// The 容错组 a fault is in: "“tolerance_sets” 的第 2 个容错组".
std::string set_chinese(const SchemeProblem& p) {
  // The stored index counts from 0 and the window counts from 1, so set 1 reads as 第 2 个. With the
  // default of -1 this would read 第 0 个, so set faults must fill in the index.
  return "\"tolerance_sets\" 的第 " + n(p.set + 1) + " 个容错组";
}

// Where, as the window names it: the key path as the file writes it, the
// whole file, or a 容错组 and its member.
std::string place_chinese(const SchemeProblem& p) {
  // The set is tested first, so where is ignored for anything inside a 容错组. Set 1 with member min
  // gives "tolerance_sets" 的第 2 个容错组 "min". The member is stored bare and gets its quotes here,
  // unlike value, which must arrive already quoted.
  if (p.set >= 0) return set_chinese(p) + (p.member.empty() ? "" : " \"" + p.member + "\"");
  // Compares against the exact English wording of where; if the loader's phrase changes, this must
  // change with it, or the English words appear in the Chinese sentence.
  if (p.where == "the scheme") return "整个文件";
  return p.where;
}

// Ends the Chinese messages for syntax errors, zero bytes and other unusable JSON, to show what a
// scheme file looks like. A duplicate key does not get it.
constexpr const char* kWhatASchemeIs =
    "方案文件应是一个 JSON 对象，例如 {\"checked\": {\"和值\": [\"10\", \"11\"]}}（见 "
    "docs/scheme-format.md）。";

}  // namespace

// Faults inside a set are located by where alone here, whereas chinese() mostly uses set and
// member, so the loader has to fill in both forms.
std::string english(const SchemeProblem& p) {
  switch (p.fault) {
    case SchemeFault::json_syntax:
      return "invalid JSON at line " + n(p.line) + ", column " + n(p.column) + ": " + p.detail;
    // Prints the offset counting from 0, so a zero byte at the very start is "byte 0" here and 第 1
    // 个字节 in Chinese.
    case SchemeFault::json_zero_byte: return "invalid JSON: a zero byte at byte " + n(p.byte);
    case SchemeFault::json_other: return "invalid JSON: " + p.detail;
    case SchemeFault::json_duplicate_key:
      return "invalid JSON: the key " + p.value + " occurs twice in one object";
    case SchemeFault::wrong_type:
      return p.where + ": expected " + expected_english(p) + ", got " + kind_english(p.got);
    case SchemeFault::unknown_key: return "unknown key " + p.value;
    case SchemeFault::unknown_value:
      return p.where + ": unknown value " + p.value + " (one of " + p.detail + ")";
    case SchemeFault::unknown_group: return p.where + ": unknown group " + p.value;
    case SchemeFault::unknown_caption: return p.where + ": unknown caption " + p.value;
    case SchemeFault::no_select_all:
      return "\"select_all\": group " + p.value + " has no select-all button";
    case SchemeFault::unknown_row:
      return "\"include\": unknown row " + p.value + " (one of 二码, 组三对码, 组三单码)";
    case SchemeFault::not_a_count:
      return "\"pick_count\": " + p.value +
             " is not a count (a string of digits 0..9, e.g. \"20\")";
    case SchemeFault::out_of_range: return p.where + ": " + p.value + " is out of range " + p.range;
    case SchemeFault::too_many_boxes: return "\"compound\": at most 4 boxes, got " + n(p.count);
    case SchemeFault::too_many_sets:
      return "\"tolerance_sets\": at most " + n(p.limit) + " sets, got " + n(p.count);
    case SchemeFault::sets_with_tolerance:
      return "\"tolerance_sets\": cannot be used with \"tolerance\" above 0 (the single "
             "tolerance is one set of every group; write it as a set)";
    case SchemeFault::set_without_groups:
      return p.where + ": no \"groups\" (an array of group names)";
    case SchemeFault::set_group_twice: return p.where + ": group " + p.value + " is listed twice";
    case SchemeFault::set_group_elsewhere:
      // The index stays 0-based, in step with the brackets in where: other 0 prints "set 0", and
      // the Chinese line calls the same set 第 1 个.
      return p.where + ": group " + p.value + " is already in set " + n(p.other);
    case SchemeFault::set_min_above_max:
      // Here count holds the min and limit the max; in the next fault count holds the max and
      // limit the number of groups.
      return p.where + ": min " + n(p.count) + " is above max " + n(p.limit);
    case SchemeFault::set_max_above_size:
      return p.where + ": max " + n(p.count) + " is above the number of its groups (" + n(p.limit) +
             ")";
    case SchemeFault::set_unknown_member:
      return p.where + ": unknown member " + p.value + " (name, groups, min, max)";
    case SchemeFault::set_name_empty: return p.where + ": the name is empty";
    case SchemeFault::set_name_too_long:
      return p.where + ": " + p.value + " is longer than " + n(p.limit) + " characters";
    case SchemeFault::set_name_control:
      return p.where + ": " + p.value + " holds a control character";
    case SchemeFault::set_name_taken: return p.where + ": " + p.value + " names two sets";
    case SchemeFault::anchor_unknown_member:
      return p.where + ": unknown member " + p.value + " (lottery, issue)";
    case SchemeFault::anchor_incomplete: return p.where + ": no " + p.value;
  }
  return {};
}

// Needs a case for each fault that english() has. The parser's own words in detail are left out of
// the JSON faults, and only unknown_value shows that field.
std::string chinese(const SchemeProblem& p) {
  switch (p.fault) {
    case SchemeFault::json_syntax:
      return "这不是方案文件：第 " + n(p.line) + " 行第 " + n(p.column) + " 列不是 JSON 格式。" +
             kWhatASchemeIs;
    case SchemeFault::json_zero_byte:
      // The offset counts from 0; a reader counts the first byte as the 1st.
      return "这不是方案文件：第 " + n(p.byte + 1) + " 个字节是零字节，文件不是文本。" +
             kWhatASchemeIs;
    case SchemeFault::json_other:
      // The std::string wrapper is needed because both operands are C strings, and two pointers
      // cannot be added.
      return std::string("这不是方案文件：内容不是可用的 JSON。") + kWhatASchemeIs;
    case SchemeFault::json_duplicate_key: return "键 " + p.value + " 在同一个对象中出现了两次。";
    case SchemeFault::wrong_type:
      return place_chinese(p) + " 的类型不对：应为" + expected_chinese(p) + "，文件中是" +
             kind_chinese(p.got) + "。";
    case SchemeFault::unknown_key: return "未知的键 " + p.value + "。";
    case SchemeFault::unknown_value:
      return p.where + " 的值 " + p.value + " 无效，应为以下之一：" + p.detail + "。";
    case SchemeFault::unknown_group:
      // Groups are named both inside a set and under other keys, so the set index decides which
      // form the place takes.
      return (p.set >= 0 ? set_chinese(p) + "中的条件组 " : p.where + " 中的条件组 ") + p.value +
             " 不存在。";
    case SchemeFault::unknown_caption: return p.where + " 中没有按钮 " + p.value + "。";
    case SchemeFault::no_select_all: return "条件组 " + p.value + " 没有全选按钮。";
    case SchemeFault::unknown_row:
      return "\"include\" 中的行 " + p.value + " 不存在（应为 二码、组三对码 或 组三单码）。";
    case SchemeFault::not_a_count:
      return "\"pick_count\" 的值 " + p.value +
             " 不是注数（应为由数字组成的字符串，例如 \"20\"）。";
    case SchemeFault::out_of_range:
      return place_chinese(p) + " 的值 " + p.value + " 超出范围 " + p.range + "。";
    case SchemeFault::too_many_boxes:
      return "\"compound\" 最多 4 个框，文件中有 " + n(p.count) + " 个。";
    case SchemeFault::too_many_sets:
      return "\"tolerance_sets\" 最多 " + n(p.limit) + " 个容错组，文件中有 " + n(p.count) +
             " 个。";
    case SchemeFault::sets_with_tolerance:
      return "\"tolerance_sets\" 不能和大于 0 的 \"tolerance\" "
             "同时使用（单个容错数就是包含全部条件的"
             "一个容错组，请把它写成一个容错组）。";
    case SchemeFault::set_without_groups:
      return set_chinese(p) + "缺少 \"groups\"（条件组名的数组）。";
    case SchemeFault::set_group_twice:
      return set_chinese(p) + "中条件组 " + p.value + " 列了两次。";
    case SchemeFault::set_group_elsewhere:
      // Both indexes are shifted by one: set 2 clashing with other 0 reads as the 3rd set and the
      // 1st.
      return set_chinese(p) + "中的条件组 " + p.value + " 已经在第 " + n(p.other + 1) +
             " 个容错组中，一个条件组只能属于一个容错组。";
    case SchemeFault::set_min_above_max:
      return set_chinese(p) + "的最少不符合数 " + n(p.count) + " 大于最多不符合数 " + n(p.limit) +
             "。";
    case SchemeFault::set_max_above_size:
      return set_chinese(p) + "的最多不符合数 " + n(p.count) + " 大于它的条件组数 " + n(p.limit) +
             "。";
    case SchemeFault::set_unknown_member:
      return set_chinese(p) + "中有未知的键 " + p.value + "（应为 name、groups、min、max）。";
    case SchemeFault::set_name_empty: return set_chinese(p) + "的名称是空的。";
    case SchemeFault::set_name_too_long:
      return set_chinese(p) + "的名称 " + p.value + " 超过 " + n(p.limit) + " 个字。";
    case SchemeFault::set_name_control:
      return set_chinese(p) + "的名称 " + p.value + " 含有控制字符。";
    case SchemeFault::set_name_taken:
      // The wording says the name repeats an earlier set, so set must be the later of the two.
      return set_chinese(p) + "的名称 " + p.value + " 和前面的容错组重复。";
    case SchemeFault::anchor_unknown_member:
      return p.where + " 中有未知的键 " + p.value + "（应为 \"lottery\"、\"issue\"）。";
    case SchemeFault::anchor_incomplete:
      // The value is the absent member, not text found in the file, and no quotes are added here.
      return p.where + " 缺少 " + p.value + "（历史条件所依据的彩种和期号）。";
  }
  return {};
}

}  // namespace numsieve::scheme
