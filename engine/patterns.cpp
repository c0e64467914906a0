/*
 * Gives the caption text of a number's pattern properties. Each function splits the number into
 * digits, has compute_code classify them and has code_text look up the text for that code. The
 * rules themselves live with those two functions, so texts and codes cannot drift apart.
 */
#include "engine/patterns.h"

#include "engine/digit_properties.h"
#include "engine/property_codes.h"

namespace numsieve::engine {
namespace {

// The returned view outlives the call, since code_text hands out views of static storage.
std::string_view text_of(Prop p, std::string_view number) {
  return code_text(p, compute_code(p, digits_of(number)));
}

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
std::string_view consecutive_parity(std::string_view n) {
  return text_of(Prop::consecutive_parity, n);
}
std::string_view consecutive_order(std::string_view n) {
  return text_of(Prop::consecutive_order, n);
}

}  // namespace numsieve::engine
