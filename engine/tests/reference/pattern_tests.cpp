/*
 * Decides from a panel snapshot whether a number passes a pattern group; nothing is kept between
 * calls. A test first lets through the numbers or panel states its group does not concern, then
 * compares a text worked out from the number with the captions of the checked buttons. For the
 * pair and code groups an include box decides whether a hit passes or fails the number.
 */
#include "reference/pattern_tests.h"

#include "engine/digit_properties.h"
#include "engine/patterns.h"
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

// True when `value` equals the caption of a checked button of the group.
bool matches_checked(const PanelState& s, const panel::ConditionGroup& g, std::string_view value) {
  for (int t = g.first; t <= g.last; ++t)
    if (s.is_checked(t) && caption_of_tag(t) == value) return true;
  return false;
}

bool contains_char(std::string_view text, char c) { return text.find(c) != std::string_view::npos; }

}  // namespace

// The select-all button outranks the single buttons: when it is checked the include box alone
// gives the answer, the same for every number. A pair matches wherever its two digits stand, so
// caption 12 matches both 102 and 231.
bool test_pair_group(const PanelState& s, std::string_view number) {
  const bool inc = s.is_included(IncludeBox::pair);
  if (s.is_select_all_checked(panel::kPairSelectAll)) return inc;
  bool any_match = false;
  bool all_checked = true;
  const panel::ConditionGroup& g = panel::group(panel::GroupId::pair);
  for (int t = g.first; t <= g.last; ++t) {
    if (!s.is_checked(t)) {
      all_checked = false;
      continue;
    }
    const std::string_view cap = caption_of_tag(t);
    if (cap.size() == 2 && contains_char(number, cap[0]) && contains_char(number, cap[1]))
      any_match = true;
  }
  if (!inc) return !any_match;
  // With include on and nothing checked, every number fails. The all_checked term matters for a
  // number such as 111, which holds no pair of two different digits and would otherwise fail even
  // with the whole group checked.
  return any_match || all_checked;
}

// Only 组六 numbers are exempt. For the others an empty group is not neutral: with include on they
// fail, with include off they pass.
bool test_trio_code_group(const PanelState& s, TrioCodeGroup group, std::string_view number) {
  if (group_kind(number) == "组六") return true;
  const bool pair = group == TrioCodeGroup::pair;
  const panel::ConditionGroup& g =
      panel::group(pair ? panel::GroupId::trio_pair : panel::GroupId::trio_single);
  const std::string_view value = pair ? text_of(Prop::trio_pair, number) : single_digit(number);
  const bool hit = matches_checked(s, g, value);
  const bool inc = s.is_included(pair ? IncludeBox::trio_pair : IncludeBox::trio_single);
  return inc ? hit : !hit;
}

bool test_trio_feature(const PanelState& s, std::string_view number) {
  if (group_kind(number) != "组三") return true;
  const panel::ConditionGroup& g = panel::group(panel::GroupId::trio_feature);
  // Both buttons checked, or neither, means no choice was made, so the number passes.
  if (s.is_checked(g.first) == s.is_checked(g.last)) return true;
  return matches_checked(s, g, trio_feature(number));
}

bool test_rank_pattern(const PanelState& s, std::string_view number) {
  if (!s.gold) return true;
  const panel::ConditionGroup& six = panel::group(panel::GroupId::rank_six);
  const panel::ConditionGroup& trio = panel::group(panel::GroupId::rank_trio);
  if (!s.any_checked(six) && !s.any_checked(trio)) return true;
  // The group types skip both rows, whatever is checked in them.
  if (s.type == NumberType::group || s.type == NumberType::group6_group ||
      s.type == NumberType::group3_group)
    return true;
  const std::string_view kind = group_kind(number);
  if (kind == "豹子") return true;
  // Each kind answers to its own row only. With buttons checked in the 组六 row alone, 112 passes
  // because the other row is empty.
  const panel::ConditionGroup& row = kind == "组六" ? six : trio;
  if (!s.any_checked(row)) return true;
  return matches_checked(s, row, rank_pattern(number));
}

bool test_any_pair_group(const PanelState& s, AnyPairGroup group, std::string_view number) {
  if (!s.gold) return true;
  const panel::ConditionGroup& g =
      panel::group(group == AnyPairGroup::sum_tail     ? panel::GroupId::any_sum_tail
                   : group == AnyPairGroup::difference ? panel::GroupId::any_diff
                                                       : panel::GroupId::any_sum);
  if (!s.any_checked(g)) return true;
  // One matching pair is enough. For 任意位和 18, 990 passes through its 9 and 9 although its other
  // two pairs sum to 9; 988 gives 17, 17 and 16 and fails.
  for (DigitPair pair : {DigitPair::shi_ge, DigitPair::bai_ge, DigitPair::bai_shi}) {
    const int v = group == AnyPairGroup::sum_tail     ? pair_sum_tail(number, pair)
                  : group == AnyPairGroup::difference ? pair_difference(number, pair)
                                                      : pair_sum(number, pair);
    if (matches_checked(s, g, value_text(v))) return true;
  }
  return false;
}

}  // namespace numsieve::engine
