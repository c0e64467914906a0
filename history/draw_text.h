#pragma once
// Reading past draws from the text a player has: one draw a line, an issue
// number (期号), an optional date and the three digits, written as "123",
// "1 2 3", "1,2,3" or "1-2-3". Fields are separated by spaces, tabs, commas
// or semicolons (CSV with a header row reads too; a field may be quoted, and
// columns after the number are not looked at). Full-width digits and
// separators read as their ASCII forms; lines end at CR LF, LF or a lone CR.
// A line that cannot be read is never guessed at: it is listed with its line
// number and the reason. Blank lines and lines starting with '#' are skipped.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"
#include "history/draw.h"

namespace numsieve::history {

struct RejectedLine {
  int line = 0;        // 1-based line number in the text
  std::string reason;  // Chinese, for the player: the line's LineProblem in its words
  std::string text;    // the line as it was (without its line break)
};

struct ParsedDraws {
  std::vector<Draw> draws;  // in the order of the text
  std::vector<RejectedLine> rejected;
};

// One line (without its line break). A line that is no draw is a
// LineProblem (history/history_problem.h).
Result<Draw> parse_draw_line(std::string_view line);

// A whole text (UTF-8). The first non-blank line is taken as a header and
// skipped when it holds no digit at all or names the 期号 column.
ParsedDraws parse_draw_text(std::string_view text);

// A file's bytes as text: up to the first byte 0 or 0x1A; UTF-8 (without
// its byte-order mark) when the bytes are valid UTF-8, else GBK; bytes that
// are neither give ErrorCode::encoding (HistoryFault::not_text).
Result<std::string> decode_draw_bytes(std::string_view bytes);

// No file of draws comes near this: 200,000 draws take about 6 MB.
inline constexpr std::size_t kMaxDrawFileBytes = 64u << 20;

// A file's bytes, decoded as decode_draw_bytes does, then parse_draw_text.
// Only a regular file of at most kMaxDrawFileBytes is read. Errors name the
// path: a StorageProblem, or HistoryFault::not_text with the path.
Result<ParsedDraws> read_draw_file(const std::string& path);

}  // namespace numsieve::history
