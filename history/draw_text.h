#pragma once
// Reading past draws from the text a player has: one draw a line, an issue
// number (期号), an optional date and the three digits, written as "123",
// "1 2 3", "1,2,3" or "1-2-3". Fields are separated by spaces, tabs, commas
// or semicolons (CSV with a header row reads too; a field may be quoted, and
// columns after the number are not looked at). The free archives' layout
// reads too: the digits as three fields, the 试机号 as the next three when
// there are three more, then columns that are not looked at
// ("2026155 2026-06-14 4 0 9 9 0 3 1 1 106919648": 409, 试机号 903).
// Full-width digits and separators read as their ASCII forms; lines end at
// CR LF, LF or a lone CR. A line that cannot be read is never guessed at:
// it is listed with its line number and the reason. Blank lines, lines
// starting with '#' and lines of column names ("期号 日期 开奖号", wherever
// they stand) are skipped.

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
// The same; `read_test_number` false: digits after the number's are not
// taken as its 试机号 (a header named the columns, and no 试机号 among them).
Result<Draw> parse_draw_line(std::string_view line, bool read_test_number);

// A draw the player types into the window, field by field.
struct TypedDraw {
  std::string issue;
  std::string date;         // may be empty
  std::string number;       // "409", "4 0 9", ...
  std::string test_number;  // the 试机号; may be empty
};
// The draw, read as a line of a file of draws is read (the same checks, the
// same ways of writing the number; the 试机号 is written as the number is).
// A field that does not read is a LineProblem: bad_date for the date,
// bad_test_number for the 试机号.
Result<Draw> read_typed_draw(const TypedDraw& typed);

// A whole text (UTF-8). A line that names the columns (期号, 期数, 日期,
// 开奖…, 试机号) and does not start with an issue is a header and skipped;
// so is a first non-blank line without any digit (a title). A header that
// names columns but no 试机号 turns the reading of 试机号 off for the lines
// after it.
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
