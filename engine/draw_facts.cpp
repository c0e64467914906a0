/*
 * Builds draw facts by feeding draws one at a time through add_draw, and keeps the latest list's
 * result for callers that ask again.
 */
#include "engine/draw_facts.h"

#include <algorithm>
#include <mutex>

namespace numsieve::engine {
namespace {

// The value of each source for a number.
std::array<int, kOmissionSources> values_of(int n) {
  const int a = n / 100, b = n / 10 % 10, c = n % 10;
  const int lo = std::min({a, b, c}), hi = std::max({a, b, c});
  const int sum = a + b + c;
  return {a, b, c, sum % 10, hi - lo, sum};
}

}  // namespace

void add_draw(DrawFacts& f, int number) {
  if (number < 0 || number > 999) return;
  // head_ starts at 99, so the first draw lands in slot 0.
  f.head_ = (f.head_ + 1) % kRecentDraws;
  f.ring_[std::size_t(f.head_)] = std::int16_t(number);
  // Raised before it is stored below, so the first draw is recorded as 1 and 0 still means never
  // seen.
  ++f.draws;
  const auto values = values_of(number);
  for (std::size_t s = 0; s < std::size_t(kOmissionSources); ++s)
    f.last_seen_[s][std::size_t(values[s])] = f.draws;
}

DrawFacts draw_facts(std::span<const int> numbers) {
  DrawFacts f;
  for (int n : numbers) add_draw(f, n);
  return f;
}

std::shared_ptr<const DrawFacts> facts_of(const panel::PastDraws& past) {
  struct Entry {
    panel::PastDraws past;
    std::shared_ptr<const DrawFacts> facts;
  };
  static std::mutex guard;
  static Entry last;
  {
    const std::lock_guard<std::mutex> lock(guard);
    if (last.facts && last.past.same_draws(past)) return last.facts;
  }
  // Computed outside the lock, so a long list does not hold up other callers; two threads may both
  // do the work.
  auto facts = std::make_shared<const DrawFacts>(draw_facts(past.numbers()));
  const std::lock_guard<std::mutex> lock(guard);
  last = {past, facts};
  return facts;
}

}  // namespace numsieve::engine
