/*
 * Decides with plain text comparisons whether one three-digit number survives a panel state, as
 * the slow side against which the compiled run is checked. A property of the number is turned into
 * text and compared with the captions of the checked buttons. The number type is judged apart from
 * the conditions, because it also depends on the forms accepted earlier, which the caller collects
 * and passes in. Nothing is stored between calls.
 */
#include "reference/group_tests.h"

#include "engine/digit_properties.h"
#include "engine/patterns.h"
#include "panel/catalogue.h"
#include "reference/compound_exclusion.h"
#include "reference/history_tests.h"
#include "reference/pattern_tests.h"

namespace numsieve::engine {
namespace {

using panel::caption_of_tag;
using panel::Method;
using panel::NumberType;
using panel::PanelState;

using panel::GroupId;

// True when the number holds the digit of at least one checked button: with 5 and 8 checked, 253
// is enough. An empty caption has to be skipped, as a search for empty text succeeds in every
// number.
bool contains_digit_of(const PanelState& s, const panel::ConditionGroup& g,
                       std::string_view number) {
  for (int t = g.first; t <= g.last; ++t) {
    const std::string_view cap = caption_of_tag(t);
    if (s.is_checked(t) && !cap.empty() && number.find(cap) != std::string_view::npos) return true;
  }
  return false;
}

}  // namespace

// The group types keep one number per sorted form: once 121 is accepted, 211 is rejected. The
// caller must add a form only after the number has passed all conditions too; otherwise a failed
// 121 would also block 211. Each form needs a separator after it, or a search could match across
// two neighbours.
bool rejected_by_type(NumberType type, std::string_view number, std::string_view accepted_forms) {
  const std::string_view kind = group_kind(number);
  const auto seen = [&] {
    return accepted_forms.find(sorted_form(number)) != std::string_view::npos;
  };
  switch (type) {
    case NumberType::direct: return false;
    case NumberType::group6_direct: return kind != "组六";
    case NumberType::group3_direct: return kind != "组三";
    case NumberType::group: return kind == "豹子" || seen();
    case NumberType::group6_group: return kind != "组六" || seen();
    case NumberType::group3_group: return kind != "组三" || seen();
  }
  // Reached only by a value outside the six types; it rejects nothing.
  return false;
}

bool test_group(const PanelState& s, GroupId id, std::string_view value) {
  const panel::ConditionGroup& g = panel::group(id);
  if (id == GroupId::dead) return !contains_digit_of(s, g, value);
  // With the banker_drag method these buttons have no effect. Otherwise one checked digit in the
  // number is enough, and an unchecked row passes everything.
  if (id == GroupId::banker) {
    if (s.method == Method::banker_drag) return true;
    return !s.any_checked(g) || contains_digit_of(s, g, value);
  }
  if (id == GroupId::pair) return test_pair_group(s, value);
  // An ordinary row passes when nothing is checked; otherwise the value must equal a checked
  // caption exactly.
  bool any = false;
  for (int t = g.first; t <= g.last; ++t) {
    if (!s.is_checked(t)) continue;
    any = true;
    if (caption_of_tag(t) == value) return true;
  }
  return !any;
}

// With gold off the row passes whatever is checked in it, so checks left there remove nothing.
bool test_gold_group(const PanelState& s, GroupId id, std::string_view value) {
  return !s.gold || test_group(s, id, value);
}

// Expects the digits in their drawn order, not the sorted form, since many rows depend on
// position. The parts are joined by "and", so their order does not affect the answer.
bool passes_all_groups(const PanelState& s, std::string_view n) {
  const auto v = [](int x) { return value_text(x); };
  const bool main =
      passes_compound_exclusion(s, n) && test_group(s, GroupId::hundreds, v(hundreds_digit(n))) &&
      test_group(s, GroupId::tens, v(tens_digit(n))) &&
      test_group(s, GroupId::units, v(units_digit(n))) &&
      test_group(s, GroupId::sum_tail, v(sum_tail(n))) &&
      test_group(s, GroupId::span, v(span(n))) &&
      test_group(s, GroupId::digit_sum, v(digit_sum(n))) &&
      test_group(s, GroupId::mod3_pattern, mod3_pattern(n)) &&
      test_group(s, GroupId::mod3_ratio, mod3_ratio(n)) &&
      test_group(s, GroupId::size_pattern, size_class_pattern(n)) &&
      test_group(s, GroupId::size_ratio, size_class_ratio(n)) &&
      test_group(s, GroupId::parity_pattern, parity_pattern(n)) &&
      test_group(s, GroupId::big_small_pattern, big_small_pattern(n)) &&
      test_group(s, GroupId::prime_pattern, prime_composite_pattern(n)) &&
      test_group(s, GroupId::parity_ratio, parity_ratio(n)) &&
      test_group(s, GroupId::big_small_ratio, big_small_ratio(n)) &&
      test_group(s, GroupId::prime_ratio, prime_composite_ratio(n)) &&
      test_group(s, GroupId::dead, n) && test_group(s, GroupId::banker, n) &&
      test_group(s, GroupId::pair, n) && test_group(s, GroupId::consecutive, consecutive_kind(n)) &&
      test_trio_code_group(s, TrioCodeGroup::pair, n) &&
      test_trio_code_group(s, TrioCodeGroup::single, n) && test_trio_feature(s, n);
  if (!main) return false;
  if (s.gold && !passes_gold_chain(s, n)) return false;
  // The history conditions, always.
  for (const panel::ConditionGroup& g : panel::condition_groups())
    if (panel::is_history_group(g.id) && !test_history_group(s, g.id, n)) return false;
  return true;
}

// The rows that count only while gold is on; passes_all_groups skips the whole chain otherwise.
bool passes_gold_chain(const PanelState& s, std::string_view n) {
  using P = DigitPair;
  const auto v = [](int x) { return value_text(x); };
  return test_rank_pattern(s, n) &&
         test_gold_group(s, GroupId::consecutive_position, consecutive_position(n)) &&
         test_gold_group(s, GroupId::consecutive_parity, consecutive_parity(n)) &&
         test_gold_group(s, GroupId::consecutive_order, consecutive_order(n)) &&
         test_gold_group(s, GroupId::spread, v(spread(n))) &&
         test_gold_group(s, GroupId::sum_tail_bs, v(pair_sum_tail(n, P::bai_shi))) &&
         test_gold_group(s, GroupId::sum_tail_sg, v(pair_sum_tail(n, P::shi_ge))) &&
         test_gold_group(s, GroupId::sum_tail_bg, v(pair_sum_tail(n, P::bai_ge))) &&
         test_gold_group(s, GroupId::diff_bs, v(pair_difference(n, P::bai_shi))) &&
         test_gold_group(s, GroupId::diff_sg, v(pair_difference(n, P::shi_ge))) &&
         test_gold_group(s, GroupId::diff_bg, v(pair_difference(n, P::bai_ge))) &&
         test_gold_group(s, GroupId::sum_bs, v(pair_sum(n, P::bai_shi))) &&
         test_gold_group(s, GroupId::sum_sg, v(pair_sum(n, P::shi_ge))) &&
         test_gold_group(s, GroupId::sum_bg, v(pair_sum(n, P::bai_ge))) &&
         test_any_pair_group(s, AnyPairGroup::sum_tail, n) &&
         test_any_pair_group(s, AnyPairGroup::difference, n) &&
         test_any_pair_group(s, AnyPairGroup::sum, n);
}

}  // namespace numsieve::engine
