#include "panel/random_source.h"

#include <chrono>

namespace numsieve::panel {

RandomSource::RandomSource() { seed_from_clock(); }

void RandomSource::seed_from_clock() {
  auto ticks =
      static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  gen_.seed(static_cast<std::uint32_t>(ticks ^ (ticks >> 32)));
}

int RandomSource::uniform(int lo, int hi) {
  if (hi <= lo) return lo;  // an empty or one-value range has only lo to give
  return std::uniform_int_distribution<int>(lo, hi)(gen_);
}

}  // namespace numsieve::panel
