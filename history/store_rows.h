#pragma once
// The rows of the draw store as the program reads them: each value checked
// before it is used, and the check of a whole table before anything is
// written to it. For the store's own files in history/.

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>

#include "history/draw.h"
#include "history/store_connection.h"
#include "history/store_problem.h"

namespace numsieve::history {

// The origin column's values: the three DrawOrigins, and a list's draw the
// player removed (kept so that no list brings it back; never read as a draw).
inline constexpr int kRemovedFromList = 4;

// One stored row as the queries give it: issue, draw_date, number, origin,
// test_number.
struct Row {
  long long issue = 0;
  std::string date;
  int number = 0;
  int origin = 1;
  int test_number = kNoTestNumber;
  Draw draw() const { return {issue, date, number, test_number}; }
  StoredDraw stored() const { return {draw(), DrawOrigin(origin)}; }
};

// Reads the row at columns `first`.. of `s` (issue, draw_date, number,
// origin, test_number), or says which value is out of range: the values of
// a file the program did not write may be anything (a text in a number's
// column, a number past 999, a date holding a line break or an escape
// character).
std::optional<RowProblem> read_row(sqlite3_stmt* s, int first, Lottery lottery, Row& out);

// A draw out of range, as the store's error.
Error bad_row(const std::filesystem::path& path, RowProblem row);

// Nothing goes in that a read would refuse.
std::optional<RowProblem> out_of_range(Lottery lottery, const Draw& d);

// The origin as the queries read it: a store of version 1 has none, and
// every draw in it counts as the player's import.
std::string origin_of(const StoreConnection& h);
// The 试机号 as the queries read it: none in a store before version 3.
std::string test_number_of(const StoreConnection& h);
// "issue, draw_date, number, ORIGIN, TEST": the columns read_row reads, as
// a store of h's version holds them.
std::string draw_columns(const StoreConnection& h);
// " WHERE ..." keeping the draws that count (a list's draw the player
// removed does not); empty in a store of version 1.
std::string live(const StoreConnection& h);

// Why nothing may be written to the store: it is damaged, or a draw in the
// tables of `lotteries` is out of range. The player keeps the file as it is,
// for a copy to replace it or for a tool to save what can be saved. Only
// reads: a store refused here is left byte for byte as it was.
std::optional<Error> unfit_for_writing(StoreConnection& h, const std::filesystem::path& path,
                                       std::initializer_list<Lottery> lotteries);

}  // namespace numsieve::history
