/*
 * Turns stored draws into checked values and refuses one out of range as a RowProblem instead of
 * repairing it. draw_columns gives a select list with the same five positions at every schema
 * version, so read_row can fetch by position without knowing the version. unfit_for_writing
 * selects with that list, lets SQL find a bad row and hands it to read_row for the wording.
 * out_of_range holds a draw in memory to the same limits, and bad_row wraps a refusal as an Error.
 */
#include "history/store_rows.h"

#include "common/utf8_path.h"
#include "history/draw_date.h"
#include "history/store_schema.h"
#include "history/text_join.h"

namespace numsieve::history {
namespace {

std::string column_shown(sqlite3_stmt* s, int i) {
  // The text is fetched before its length: column_text may convert the value, and column_bytes
  // then counts the bytes of the converted text. An SQL NULL comes back as a null pointer, which
  // no string_view of text can be built from.
  const auto* text = sqlcipher().column_text(s, i);
  if (!text) return "NULL";
  return shown_value(std::string_view(reinterpret_cast<const char*>(text),
                                      std::size_t(sqlcipher().column_bytes(s, i))));
}

}  // namespace

std::optional<RowProblem> read_row(sqlite3_stmt* s, int first, Lottery lottery, Row& out) {
  const auto& f = sqlcipher();
  // The words are made only for a row that is refused.
  const auto refuse = [&](RowColumn column, int i) {
    RowProblem p;
    p.lottery = lottery;
    p.issue = column_shown(s, first);
    p.column = column;
    p.value = column_shown(s, i);
    return p;
  };
  // The type is tested before the value is fetched, because SQLite converts on request: the text
  // 'abc' read as an integer gives 0, which would pass as a draw number. A refusal leaves `out`
  // filled only up to the column before the bad one.
  if (f.column_type(s, first) != SQLITE_INTEGER || f.column_int64(s, first) < 1)
    return refuse(RowColumn::issue, first);
  out.issue = f.column_int64(s, first);
  const int date = first + 1, number = first + 2, origin = first + 3, test = first + 4;
  if (f.column_type(s, date) != SQLITE_TEXT) return refuse(RowColumn::date, date);
  out.date.assign(reinterpret_cast<const char*>(f.column_text(s, date)),
                  std::size_t(f.column_bytes(s, date)));
  if (!out.date.empty() && !is_draw_date(out.date)) return refuse(RowColumn::date, date);
  // The range is tested on the 64-bit value and only then narrowed: 4294967301 read with
  // column_int would come out as 5 and pass.
  if (f.column_type(s, number) != SQLITE_INTEGER || f.column_int64(s, number) < 0 ||
      f.column_int64(s, number) > 999)
    return refuse(RowColumn::number, number);
  out.number = f.column_int(s, number);
  // The upper bound is the mark of a removed draw, 4, so such a row reads without a refusal;
  // leaving it out is the work of live().
  if (f.column_type(s, origin) != SQLITE_INTEGER || f.column_int64(s, origin) < 1 ||
      f.column_int64(s, origin) > kRemovedFromList)
    return refuse(RowColumn::origin, origin);
  out.origin = f.column_int(s, origin);
  if (f.column_type(s, test) != SQLITE_INTEGER || f.column_int64(s, test) < kNoTestNumber ||
      f.column_int64(s, test) > 999)
    return refuse(RowColumn::test_number, test);
  out.test_number = f.column_int(s, test);
  return std::nullopt;
}

Error bad_row(const std::filesystem::path& path, RowProblem row) {
  StoreProblem p;
  p.fault = StoreFault::bad_row;
  p.path = utf8_of(path);
  p.row = std::move(row);
  return store_error(std::move(p));
}

std::optional<RowProblem> out_of_range(Lottery lottery, const Draw& d) {
  const std::string issue = std::to_string(d.issue);
  // A Draw carries no origin, so none is checked here. A bad issue fills both the issue and the
  // value of its problem.
  if (d.issue < 1) return RowProblem{lottery, issue, RowColumn::issue, issue};
  if (d.number < 0 || d.number > 999)
    return RowProblem{lottery, issue, RowColumn::number, std::to_string(d.number)};
  if (!d.date.empty() && !is_draw_date(d.date))
    return RowProblem{lottery, issue, RowColumn::date, shown_value(d.date)};
  if (d.test_number < kNoTestNumber || d.test_number > 999)
    return RowProblem{lottery, issue, RowColumn::test_number, std::to_string(d.test_number)};
  return std::nullopt;
}

std::string origin_of(const StoreConnection& h) {
  // The literal takes the place of the column a version 1 table lacks: origin stays the fourth
  // column selected, and its 1 passes read_row's check.
  return h.version >= 2 ? "origin" : "1 AS origin";
}

std::string test_number_of(const StoreConnection& h) {
  return h.version >= 3 ? "test_number" : "-1 AS test_number";
}

std::string draw_columns(const StoreConnection& h) {
  return join("issue, draw_date, number, ", origin_of(h), ", ", test_number_of(h));
}

std::string live(const StoreConnection& h) {
  // A whole clause with its own WHERE, so a further condition has to follow with AND.
  return h.version >= 2 ? " WHERE origin <> " + std::to_string(kRemovedFromList) : "";
}

std::optional<Error> unfit_for_writing(StoreConnection& h, const std::filesystem::path& path,
                                       std::initializer_list<Lottery> lotteries) {
  {
    // quick_check answers with one row "ok" or with rows naming what is wrong, so the first row
    // decides. Running it first reports a corrupt file as damaged before its tables are searched.
    Stmt check;
    if (!prepare(h, "PRAGMA quick_check", check) || sqlcipher().step(check.s) != SQLITE_ROW)
      return db_error(h, path, StorageAction::read);
    const auto* first = sqlcipher().column_text(check.s, 0);
    const std::string answer = first ? reinterpret_cast<const char*>(first) : "";
    if (answer != "ok") return store_error(damaged(path, StorageAction::write, answer));
  }
  // The rows read_row would refuse, found by SQLite itself (a scan in C++
  // of every row costs an import three times as much), then worded by
  // read_row. date(D, '+0 days') gives back a day that exists unchanged and
  // moves one that does not (2026-02-30 to 2026-03-02).
  const std::string out_of_range =
      " WHERE NOT (typeof(issue) = 'integer' AND issue >= 1"
      " AND typeof(number) = 'integer' AND number BETWEEN 0 AND 999"
      " AND typeof(draw_date) = 'text' AND (draw_date = '' OR (draw_date GLOB"
      " '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]' AND draw_date >= '1900'"
      " AND date(draw_date, '+0 days') = draw_date))";
  // Continues the parenthesis opened by WHERE NOT, which the statement below closes. A column is
  // named only from the version that has it.
  std::string origin_in_range =
      h.version >= 2 ? join(" AND typeof(origin) = 'integer' AND origin BETWEEN 1 AND ",
                            std::to_string(kRemovedFromList))
                     : std::string();
  if (h.version >= 3)
    origin_in_range += " AND typeof(test_number) = 'integer' AND test_number BETWEEN -1 AND 999";
  for (const Lottery l : lotteries) {
    Stmt st;
    if (!prepare(h,
                 join("SELECT ", draw_columns(h), " FROM ", draws_table(l), out_of_range,
                      origin_in_range, ") LIMIT 1"),
                 st))
      return db_error(h, path, StorageAction::read);
    const int rc = sqlcipher().step(st.s);
    Row row;
    // One bad row is enough to refuse the store; SQLITE_DONE means this table has none and the
    // next one follows.
    if (rc == SQLITE_ROW)
      if (auto bad = read_row(st.s, 0, l, row)) return bad_row(path, std::move(*bad));
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) return db_error(h, path, StorageAction::read);
  }
  return std::nullopt;
}

}  // namespace numsieve::history
