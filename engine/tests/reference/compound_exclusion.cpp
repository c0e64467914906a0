/*
 * Decides whether the compound boxes remove a number: one length check covers the boxes together,
 * then each box is searched for the number's three digits.
 */
#include "reference/compound_exclusion.h"

#include <string>

#include "engine/inputs.h"

namespace numsieve::engine {

using panel::PanelState;

bool compound_covers(std::string_view box, std::string_view number) {
  if (number.size() < 3) return false;
  for (std::size_t i = 0; i < 3; ++i)
    if (box.find(number[i]) == std::string_view::npos) return false;
  return true;
}

bool compound_exclusion_active(const PanelState& s) {
  if (!s.exclude) return false;
  // One long text activates all four boxes: with "1234" as single, box "12" removes 112.
  bool long_box = character_count(s.single) > 3;
  for (const std::string& box : s.compound) long_box = long_box || character_count(box) > 3;
  return long_box;
}

bool passes_compound_exclusion(const PanelState& s, std::string_view number) {
  if (!compound_exclusion_active(s)) return true;
  for (const std::string& box : s.compound)
    if (compound_covers(box, number)) return false;
  return true;
}

}  // namespace numsieve::engine
