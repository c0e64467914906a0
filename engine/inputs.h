#pragma once
// The digit inputs of the panel and the candidate sets of the four methods:
// normalising digit boxes, the 不定位 / 胆拖 / 定位 / 大底 candidates, the
// base-set parser (also used by keep-aside).
//
// No input is an error: an empty or unusable box simply yields fewer (or no)
// candidates. Texts are UTF-8; a multi-byte character is never a digit.

#include <string>
#include <string_view>
#include <vector>

#include "panel/panel_state.h"

namespace numsieve::engine {

// The distinct digits of the text in ascending order. A character that is not
// a digit counts as 0: "7531" -> "1357", "1223" -> "123", "9 8 7" -> "0789",
// "" -> "".
std::string normalise_digit_box(std::string_view text);

// The candidate list for the method of `state` (定位: 000..999; 不定位: all
// texts over the digit-sequence box; 胆拖: over 胆码 + 拖码 with the 位置 rule;
// 大底: the parsed base box). Digit boxes are read in normalised form. Never
// more than 1,000 entries, each a number text; the empty pieces a parsed base
// text can hold are left out.
std::vector<std::string> build_candidates(const panel::PanelState& state);
// The same list as values 0..999 (what the selection run iterates).
std::vector<int> build_candidate_values(const panel::PanelState& state);

// The numbers of a base-set text, each followed by one space, in order of
// first occurrence. Three consecutive digits make a number (a longer run of
// digits yields its complete triples, "123456" -> 123 456); any other
// character discards an unfinished group, so "1234 5 67890" gives 123 and
// 678. With `intersect` (取 交 集) only numbers occurring at least twice stay.
// With `to_straight` (组选转直) each number is replaced by its expansion and
// every distinct expansion is kept once, followed by one more space.
std::string parse_base_set(std::string_view text, bool intersect, bool to_straight);
// The numbers parse_base_set would list (expansions flattened), as values.
std::vector<int> base_set_values(std::string_view text, bool intersect, bool to_straight);

// All straight arrangements of one number, each followed by one space:
// 豹子 -> itself; 组三 x=x<z -> "xxz zxx xzx "; 组三 x<y=y -> "yxy yyx xyy ";
// 组六 x<y<z -> "xyz xzy yxz yzx zxy zyx ".
std::string expand_to_straight(std::string_view number);

// Number of UTF-8 characters of a text (bytes that are not continuation bytes).
std::size_t character_count(std::string_view text);

}  // namespace numsieve::engine
