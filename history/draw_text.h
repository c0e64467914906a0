#pragma once
// Reading past draws from the text a player has: one draw a line, an issue
// number (期号), an optional date and the three digits, written as "123",
// "1 2 3", "1,2,3" or "1-2-3". Fields are separated by spaces, tabs, commas
// or semicolons (CSV with a header row reads too; a field may be quoted).
// A line that cannot be read is never guessed at: it is listed with its line
// number and the reason. Blank lines and lines starting with '#' are skipped.

#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"
#include "history/draw.h"

namespace numsieve::history {

struct RejectedLine {
  int line = 0;        // 1-based line number in the text
  std::string reason;  // Chinese, for the player
  std::string text;    // the line as it was (without its line break)
};

struct ParsedDraws {
  std::vector<Draw> draws;  // in the order of the text
  std::vector<RejectedLine> rejected;
};

// One line (without its line break). The error message is the reason.
Result<Draw> parse_draw_line(std::string_view line);

// A whole text (UTF-8). The first non-blank line is taken as a header and
// skipped when it holds no digit at all or names the 期号 column.
ParsedDraws parse_draw_text(std::string_view text);

// A file's bytes: GBK, or UTF-8 (with or without a byte-order mark), decoded
// as the base-set import does, then parse_draw_text. Errors name the path.
Result<ParsedDraws> read_draw_file(const std::string& path);

}  // namespace numsieve::history
