#pragma once
// What removing draws from the store says to the player, on the command
// line (history delete) and in the window alike: one line with the count,
// then the first draws removed, one a line, closed by a line with the count
// of those not listed; a last line when some came from the vendor's lists,
// which do not bring them back. Every line ends with "\n".

#include <cstddef>
#include <span>
#include <string>

#include "history/draw.h"
#include "history/import_summary.h"

namespace numsieve::history {

// "福彩3D：删除 2 期\n期号 2026001：123，2026-01-01\n期号 2026002：456，自动更新\n..."
std::string removal_summary(Lottery lottery, std::span<const StoredDraw> removed,
                            std::size_t most_listed = kMostListed);

// "123，2026-01-01，自动更新": a stored draw's number, date and origin as the
// lines above show them.
std::string stored_draw_text(const StoredDraw& d);

}  // namespace numsieve::history
