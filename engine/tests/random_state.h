#pragma once
// Random panel states for the tests that compare two forms of the run: some
// groups checked (now and then whole rows), random type, method, switches and
// boxes, and a random history of draws for the history conditions (now and
// then none, often a short one, sometimes long enough for 50+ and 100期; the
// draws often repeat a few numbers, so that 近期 and 重号 find them).

#include <random>
#include <string>
#include <vector>

#include "panel/catalogue.h"
#include "panel/panel_state.h"

namespace numsieve::engine::testing {

inline panel::PanelState random_state(std::mt19937& g) {
  auto chance = [&](double p) { return std::bernoulli_distribution(p)(g); };
  auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(g); };
  auto digits = [&](int max_len) {
    std::string s;
    for (int i = pick(max_len + 1); i > 0; --i) s += char('0' + pick(10));
    return s;
  };
  panel::PanelState s;
  for (const auto& group : panel::condition_groups()) {
    if (!chance(0.12)) continue;
    const double density = chance(0.2) ? 1.0 : 0.6;
    for (int t = group.first; t <= group.last; ++t)
      if (chance(density)) s.checked.set(std::size_t(t));
  }
  s.type = static_cast<panel::NumberType>(pick(6));
  s.method = chance(0.6) ? panel::Method::positional : static_cast<panel::Method>(pick(4));
  s.gold = chance(0.6);
  for (auto& inc : s.include) inc = chance(0.4);
  if (chance(0.1)) s.select_all.set(std::size_t(panel::kPairSelectAll - 1000));
  s.digits = digits(10);
  s.banker = digits(3);
  s.drag = digits(9);
  s.position = pick(5) - 1;
  s.base = digits(3) + " " + digits(4) + "，" + digits(3) + "\r\n" + digits(6) + " " + digits(3);
  s.intersect = chance(0.2);
  s.to_straight = chance(0.3);
  s.exclude = chance(0.3);
  for (auto& box : s.compound) box = chance(0.5) ? digits(7) : "";
  if (chance(0.3)) s.single = digits(4) + " " + digits(3);
  if (chance(0.9)) {
    const int length = chance(0.75) ? 1 + pick(40) : 41 + pick(120);
    const int pool = chance(0.5) ? 1000 : 5 + pick(40);
    std::vector<int> numbers;
    for (int i = 0; i < length; ++i)
      numbers.push_back(pool == 1000 ? pick(1000) : pick(pool) * 37 % 1000);
    s.past = panel::PastDraws(std::move(numbers));
    s.anchor = {chance(0.5) ? "3d" : "pl3", 2026000 + length};
  }
  return s;
}

// How many random states a comparison draws. Under AddressSanitizer or
// ThreadSanitizer every step of the slow reference side costs some thirty
// times more, so those builds draw a fifth of the states (the first ones of
// the same sequence): enough to reach every group's code with instrumented
// memory, while the release build compares them all.
constexpr int rounds(int states) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  return states / 5;
#else
  return states;
#endif
}

}  // namespace numsieve::engine::testing
