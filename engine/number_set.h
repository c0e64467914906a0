#pragma once
// Walking the numbers of a set of numbers 0..999 (std::bitset<1000>) in
// ascending order, a machine word at a time: a set of a few hundred numbers
// costs a few hundred steps, not a thousand tests.

#include <bitset>
#include <cstddef>

namespace numsieve::engine {

// Calls f(v) for every v in `set`, ascending.
template <typename F>
void for_each_number(const std::bitset<1000>& set, F f) {
#if defined(__GLIBCXX__)
  // libstdc++ finds the next set bit a word at a time.
  for (std::size_t v = set._Find_first(); v < set.size(); v = set._Find_next(v)) f(int(v));
#else
  for (std::size_t v = 0; v < set.size(); ++v)
    if (set[v]) f(int(v));
#endif
}

}  // namespace numsieve::engine
