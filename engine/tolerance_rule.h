#pragma once
// The 容错 of one run as the engine applies it: which tested groups must be
// passed (strict), and for each 容错组 the groups it counts and the range of
// failures it allows. The single tolerance k reads as one set holding every
// tested group with [0, k], so both kinds are decided by the same test.

#include <array>
#include <bit>
#include <cstdint>
#include <span>

#include "panel/panel_state.h"

namespace numsieve::engine {

struct ToleranceRule {
  struct Range {
    std::uint64_t groups = 0;  // tested groups counted by the set
    int min = 0;
    int max = 0;
  };
  std::uint64_t strict = 0;  // tested groups in no set
  std::array<Range, panel::kMaxToleranceSets> ranges{};
  int count = 0;  // sets in use; 0: every group strict (no 容错)

  // By group (index_of): the range counting it, -1 for a strict or
  // untested group.
  std::array<std::int8_t, panel::kGroupCount> range_of{};

  bool active() const { return count > 0; }
  // Whether a number failing exactly `failed` (group bits) is admitted.
  bool admits(std::uint64_t failed) const {
    if (failed & strict) return false;
    for (int i = 0; i < count; ++i) {
      const int n = std::popcount(failed & ranges[std::size_t(i)].groups);
      if (n < ranges[std::size_t(i)].min || n > ranges[std::size_t(i)].max) return false;
    }
    return true;
  }
  // Whether the count of `failed` in range i lies in it.
  bool in_range(int i, std::uint64_t failed) const {
    const Range& r = ranges[std::size_t(i)];
    const int n = std::popcount(failed & r.groups);
    return n >= r.min && n <= r.max;
  }
};

// The rule of `state` over the groups the run tests (`tested`).
ToleranceRule tolerance_rule(const panel::PanelState& state,
                             std::span<const panel::GroupId> tested);

}  // namespace numsieve::engine
