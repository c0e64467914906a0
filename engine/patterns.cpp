#include "engine/patterns.h"

#include "engine/digit_properties.h"
#include "engine/property_codes.h"
#include "panel/catalogue.h"

namespace numsieve::engine {
namespace {

using panel::caption_of_tag;
using panel::IncludeBox;
using panel::NumberType;
using panel::PanelState;

std::string_view text_of(Prop p, std::string_view number) {
  return code_text(p, compute_code(p, digits_of(number)));
}

bool any_checked(const PanelState& s, int first, int last) {
  for (int t = first; t <= last; ++t)
    if (s.is_checked(t)) return true;
  return false;
}

// True when `value` equals the caption of a checked button of first..last.
bool matches_checked(const PanelState& s, int first, int last, std::string_view value) {
  for (int t = first; t <= last; ++t)
    if (s.is_checked(t) && caption_of_tag(t) == value) return true;
  return false;
}

bool contains_char(std::string_view text, char c) { return text.find(c) != std::string_view::npos; }

}  // namespace

std::string_view consecutive_kind(std::string_view n) { return text_of(Prop::consecutive_kind, n); }
std::string_view repeated_digit(std::string_view n) {
  // The 组三对码 code is the repeated digit; its one-character text is that of
  // the position digits.
  return code_text(Prop::hundreds, compute_code(Prop::trio_pair, digits_of(n)));
}
std::string_view single_digit(std::string_view n) { return text_of(Prop::trio_single, n); }
std::string_view trio_feature(std::string_view n) { return text_of(Prop::trio_feature, n); }
std::string_view rank_pattern(std::string_view n) { return text_of(Prop::rank_pattern, n); }
std::string_view consecutive_position(std::string_view n) {
  return text_of(Prop::consecutive_position, n);
}
std::string_view consecutive_parity(std::string_view n) { return text_of(Prop::consecutive_parity, n); }
std::string_view consecutive_order(std::string_view n) { return text_of(Prop::consecutive_order, n); }

bool test_pair_group(const PanelState& s, std::string_view number) {
  const bool inc = s.is_included(IncludeBox::pair);
  if (s.is_select_all_checked(1017)) return inc;
  bool any_match = false;
  bool all_checked = true;
  for (int t = 177; t <= 221; ++t) {
    if (!s.is_checked(t)) {
      all_checked = false;
      continue;
    }
    const std::string_view cap = caption_of_tag(t);
    if (cap.size() == 2 && contains_char(number, cap[0]) && contains_char(number, cap[1]))
      any_match = true;
  }
  if (!inc) return !any_match;
  return any_match || all_checked;
}

bool test_trio_code_group(const PanelState& s, TrioCodeGroup group, std::string_view number) {
  if (group_kind(number) == "组六") return true;
  const bool pair = group == TrioCodeGroup::pair;
  const int first = pair ? 260 : 270;
  const std::string_view value = pair ? text_of(Prop::trio_pair, number) : single_digit(number);
  const bool hit = matches_checked(s, first, first + 9, value);
  const bool inc = s.is_included(pair ? IncludeBox::trio_pair : IncludeBox::trio_single);
  return inc ? hit : !hit;
}

bool test_trio_feature(const PanelState& s, std::string_view number) {
  if (group_kind(number) != "组三") return true;
  if (s.is_checked(316) == s.is_checked(317)) return true;
  return matches_checked(s, 316, 317, trio_feature(number));
}

bool test_rank_pattern(const PanelState& s, std::string_view number) {
  if (!s.gold) return true;
  if (!any_checked(s, 301, 312)) return true;
  if (s.type == NumberType::group || s.type == NumberType::group6_group ||
      s.type == NumberType::group3_group)
    return true;
  const std::string_view kind = group_kind(number);
  if (kind == "豹子") return true;
  const int first = kind == "组六" ? 301 : 307;
  if (!any_checked(s, first, first + 5)) return true;
  return matches_checked(s, first, first + 5, rank_pattern(number));
}

bool test_any_pair_group(const PanelState& s, AnyPairGroup group, std::string_view number) {
  if (!s.gold) return true;
  const int first = group == AnyPairGroup::sum_tail ? 492 : group == AnyPairGroup::difference ? 502 : 512;
  const int last = group == AnyPairGroup::sum ? 530 : first + 9;
  if (!any_checked(s, first, last)) return true;
  for (DigitPair pair : {DigitPair::shi_ge, DigitPair::bai_ge, DigitPair::bai_shi}) {
    const int v = group == AnyPairGroup::sum_tail    ? pair_sum_tail(number, pair)
                  : group == AnyPairGroup::difference ? pair_difference(number, pair)
                                                      : pair_sum(number, pair);
    if (matches_checked(s, first, last, value_text(v))) return true;
  }
  return false;
}

}  // namespace numsieve::engine
