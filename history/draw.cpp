/*
 * Maps each lottery to its display name and its key, and reads a key back; mixed case such as
 * "Pl3" gives nullopt.
 */
#include "history/draw.h"

namespace numsieve::history {

std::string_view lottery_name(Lottery l) { return l == Lottery::fc3d ? "福彩3D" : "排列3"; }
std::string_view lottery_key(Lottery l) { return l == Lottery::fc3d ? "3d" : "pl3"; }

std::optional<Lottery> parse_lottery(std::string_view s) {
  if (s == "3d" || s == "3D") return Lottery::fc3d;
  if (s == "pl3" || s == "PL3") return Lottery::pl3;
  return std::nullopt;
}

}  // namespace numsieve::history
