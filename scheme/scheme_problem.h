#pragma once
// Why a scheme file was refused, as a value: the fault and its facts (the
// key path, the quoted value, the line and column, the set of 容错组...),
// worded in English for the command line (its recorded lines are pinned
// byte for byte) and in Chinese for the window. Quoted parts of the file
// are made printable and short before they go in (scheme/message.h), and
// appear unchanged in both languages.

#include <cstddef>
#include <string>

#include "common/result.h"

namespace numsieve::scheme {

// The JSON types a key may hold, as the loader expects them.
enum class Expected {
  true_or_false,
  string,
  string_of_digits,
  checked_object,  // an object of group name -> array of captions
  caption_array,
  captions_as_strings,
  group_name_array,
  group_names_as_strings,
  row_name_array,
  row_names_as_strings,
  compound_array,  // an array of up to 4 strings
  json_object,     // the scheme itself
  set_array,
  set_object,        // an object with name, groups, min and max
  integer_in_range,  // `range` says which
  anchor_object,     // an object with lottery and issue
};

// The JSON type a value has.
enum class JsonKind { integer, number, string, boolean, array, object, null };

enum class SchemeFault {
  json_syntax,         // line, column; detail: the parser's words
  json_zero_byte,      // byte: its 0-based offset
  json_other,          // detail: the parser's words (a number too large)
  json_duplicate_key,  // value: the key
  wrong_type,          // where, expected (range), got
  unknown_key,         // value
  unknown_value,       // where, value; detail: the allowed values
  unknown_group,       // where (a set's groups too), value
  unknown_caption,     // where, value
  no_select_all,       // value: the group
  unknown_row,         // value
  not_a_count,         // value
  out_of_range,        // where; value: the number as written; range
  too_many_boxes,      // count
  too_many_sets,       // count, limit
  sets_with_tolerance,
  set_without_groups,     // where
  set_group_twice,        // where, value
  set_group_elsewhere,    // where, value, other: the 0-based set
  set_min_above_max,      // where, count: min, limit: max
  set_max_above_size,     // where, count: max, limit: the set's size
  set_unknown_member,     // where, value
  set_name_empty,         // where
  set_name_too_long,      // where, value, limit
  set_name_control,       // where, value
  set_name_taken,         // where, value
  anchor_unknown_member,  // where, value
  anchor_incomplete,      // where, value: the member missing
};

struct SchemeProblem {
  SchemeFault fault = SchemeFault::json_other;
  // The key path as the English line names it: "\"checked\".\"和值\"",
  // "\"tolerance_sets\"[1].\"min\"", "the scheme".
  std::string where;
  // Within "tolerance_sets": the 0-based set and its member ("" for the set
  // itself); set -1 elsewhere.
  int set = -1;
  std::string member;
  std::string value;   // quoted from the file as the line shows it
  std::string detail;  // the parser's words, or the allowed values
  std::string range;   // "-1..3", "0..41"
  Expected expected = Expected::json_object;
  JsonKind got = JsonKind::null;
  long long line = 0, column = 0, byte = 0, count = 0, limit = 0, other = 0;
};

std::string english(const SchemeProblem& p);
std::string chinese(const SchemeProblem& p);

// The error for a scheme problem (ErrorCode::input).
inline Error scheme_error(SchemeProblem p) { return problem_error(ErrorCode::input, std::move(p)); }

}  // namespace numsieve::scheme
