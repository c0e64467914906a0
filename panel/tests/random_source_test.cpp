// RandomSource: closed ranges, degenerate ranges, reproducible seeds.

#include <gtest/gtest.h>

#include <set>

#include "panel/random_source.h"

namespace numsieve::panel {
namespace {

// With 2000 draws over six values, a missing one points to a wrong bound: a half-open range, for
// instance, would never give 3.
TEST(RandomSource, DrawsCoverTheClosedRangeAndStayInside) {
  RandomSource r(7);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    int v = r.uniform(-2, 3);
    ASSERT_GE(v, -2);
    ASSERT_LE(v, 3);
    seen.insert(v);
  }
  EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2, 3}));
}

TEST(RandomSource, OneValueAndReversedRangesGiveTheLowBound) {
  RandomSource r(1);
  EXPECT_EQ(r.uniform(5, 5), 5);
  EXPECT_EQ(r.uniform(5, 2), 5);  // no undefined distribution, no crash
}

TEST(RandomSource, SameSeedSameSequence) {
  RandomSource a(12345), b(99);
  // Reseeding must discard the state left by 99, or the sequences would differ.
  b.seed(12345);
  for (int i = 0; i < 50; ++i) ASSERT_EQ(a.uniform(0, 999), b.uniform(0, 999));
}

}  // namespace
}  // namespace numsieve::panel
