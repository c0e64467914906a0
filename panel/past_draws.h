#pragma once
// What a panel's history conditions are resolved against: the lottery and
// the newest draw they read (the anchor a scheme records), and the numbers
// of the draws up to that one, oldest first. The numbers come from the draw
// store (history/), read by whoever builds the panel: the window, the
// command line, the backtest; the engine only reads them.
//
// PastDraws is shared between the copies of a panel, as SharedText is: a
// snapshot handed to another thread keeps the draws it was taken with.

#include <algorithm>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace numsieve::panel {

struct DrawAnchor {
  std::string lottery;  // "3d" or "pl3", as the command line names them; empty: none
  long long issue = 0;  // 期号 of the newest draw read
  bool set() const { return !lottery.empty(); }
  friend bool operator==(const DrawAnchor&, const DrawAnchor&) = default;
};

// "福彩3D" for "3d", "排列3" for "pl3", empty for anything else.
std::string_view anchor_lottery_name(std::string_view key);

class PastDraws {
 public:
  PastDraws() = default;
  // Numbers 0..999, oldest first.
  explicit PastDraws(std::vector<int> numbers)
      : numbers_(std::make_shared<const std::vector<int>>(std::move(numbers))) {}

  std::span<const int> numbers() const {
    return numbers_ ? std::span<const int>(*numbers_) : std::span<const int>();
  }
  int size() const { return numbers_ ? int(numbers_->size()) : 0; }
  bool empty() const { return size() == 0; }
  // True when both hold the very same list (no comparison of the numbers).
  bool same_draws(const PastDraws& other) const { return numbers_ == other.numbers_; }

  friend bool operator==(const PastDraws& a, const PastDraws& b) {
    if (a.numbers_ == b.numbers_) return true;
    const auto x = a.numbers(), y = b.numbers();
    return std::equal(x.begin(), x.end(), y.begin(), y.end());
  }

 private:
  std::shared_ptr<const std::vector<int>> numbers_;
};

}  // namespace numsieve::panel
