#pragma once
// Small helpers to build panel snapshots for the engine tests.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "engine/digit_properties.h"
#include "panel/catalogue.h"
#include "panel/panel_state.h"

namespace numsieve::engine::testing {

// Names a parameterised case after its row's `name` field.
struct CaseName {
  template <typename T>
  std::string operator()(const ::testing::TestParamInfo<T>& row) const {
    return row.param.name;
  }
};

inline panel::PanelState with_checked(std::initializer_list<int> tags, panel::PanelState s = {}) {
  for (int t : tags) s.checked.set(std::size_t(t));
  return s;
}

// Checks the button captioned `caption` in the group named `group`.
inline void check(panel::PanelState& s, std::string_view group, std::string_view caption) {
  if (const int tag = panel::tag_of_caption(group, caption); tag > 0)
    s.checked.set(std::size_t(tag));
}

inline void check_range(panel::PanelState& s, int first, int last) {
  for (int t = first; t <= last; ++t) s.checked.set(std::size_t(t));
}

inline std::vector<std::string> all_numbers() {
  std::vector<std::string> v;
  for (int i = 0; i < 1000; ++i) v.push_back(number_text(i));
  return v;
}

// The numbers among 000..999 for which `pred` holds.
template <typename Pred>
std::vector<std::string> numbers_where(Pred pred) {
  std::vector<std::string> v;
  for (int i = 0; i < 1000; ++i)
    if (pred(number_text(i))) v.push_back(number_text(i));
  return v;
}

}  // namespace numsieve::engine::testing
