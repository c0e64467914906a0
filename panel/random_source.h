#pragma once
// RandomSource: the generator the program draws random numbers from.

#include <cstdint>
#include <random>

namespace numsieve::panel {

// The generator the program draws random numbers from (pick-count trimming).
// Seeded from the clock at start and again by reset_panel(); tests seed it.
class RandomSource {
 public:
  RandomSource();  // seeded from the clock
  explicit RandomSource(std::uint32_t seed) : gen_(seed) {}
  void seed_from_clock();
  void seed(std::uint32_t s) { gen_.seed(s); }
  int uniform(int lo, int hi);  // uniformly in the closed range lo..hi

 private:
  std::mt19937 gen_;
};

}  // namespace numsieve::panel
