#pragma once
// One past draw of a three-digit lottery, and the two lotteries the history
// keeps apart (福彩3D and 排列3 draw on the same days with different numbers).

#include <optional>
#include <string>
#include <string_view>

namespace numsieve::history {

enum class Lottery { fc3d, pl3 };

// "福彩3D" / "排列3".
std::string_view lottery_name(Lottery l);
// The command-line names "3d" and "pl3"; nullopt for anything else.
std::optional<Lottery> parse_lottery(std::string_view s);
std::string_view lottery_key(Lottery l);  // "3d" / "pl3"

// A 试机号 the source did not give.
inline constexpr int kNoTestNumber = -1;

struct Draw {
  long long issue = 0;  // 期号, e.g. 2026338
  std::string date;     // "YYYY-MM-DD", or empty when the source had none
  int number = 0;       // 0..999, 百位 first
  // 试机号: the number of the trial run before the draw, 0..999, when the
  // source gave one (kNoTestNumber otherwise). It is no result: nothing is
  // counted or paid by it; it is kept and shown beside the draw.
  int test_number = kNoTestNumber;

  bool has_test_number() const { return test_number >= 0; }

  friend bool operator==(const Draw&, const Draw&) = default;
};

// Where a stored draw came from. The player's draws (imported from a file or
// typed in) are never changed by a published list; a list's draw gives way
// to the player's.
enum class DrawOrigin { imported = 1, typed = 2, published = 3 };

// True for the player's own draws.
inline bool players(DrawOrigin o) { return o != DrawOrigin::published; }

struct StoredDraw {
  Draw draw;
  DrawOrigin origin = DrawOrigin::imported;
  friend bool operator==(const StoredDraw&, const StoredDraw&) = default;
};

}  // namespace numsieve::history
