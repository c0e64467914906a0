// SQLCipher 3.4 (as a plain SQLite), opened on first use
// (common/sqlcipher_library.h).
#include "history/ledger_store.h"

#include <cstdint>

#include "common/gbk.h"
#include "common/utf8_path.h"
#include "history/backtest.h"
#include "history/store_schema.h"
#include "history/text_join.h"

namespace numsieve::history {
namespace {

// The columns every read of a bet reads, in this order; the numbers last
// when they are read.
constexpr const char* kBetColumns =
    "id, lottery, issue, play, multiple, bets, cost, source, placed, settled, draw_number, hits, "
    "prize, told";
// kBetColumns names 14 columns, 0 to 13, so whatever a query selects next is column 14. Adding a
// column there moves this index and those in read_bet.
constexpr int kNumbersColumn = 14;
// The bets with their numbers: a bet whose numbers are missing reads them
// as NULL and is refused.
std::string bets_with_numbers() {
  // An inner join would drop a bet without a numbers row silently; the left join keeps it, so that
  // text_of sees NULL and the bet is reported.
  return join(kBetsTable, " LEFT JOIN ", kBetNumbersTable, " USING (id)");
}

// For wording a refused value. The text is fetched before its byte count, because column_text may
// convert the value and the count must be that of the converted text.
std::string column_shown(sqlite3_stmt* s, int i) {
  const auto* text = sqlcipher().column_text(s, i);
  if (!text) return "NULL";
  return shown_value(std::string_view(reinterpret_cast<const char*>(text),
                                      std::size_t(sqlcipher().column_bytes(s, i))));
}

// The storage type is tested first, since SQLite would otherwise turn a text such as "12x" into
// the integer 12. `out` is written even when the value is out of range, so it counts only when
// this returns true.
bool integer_in(sqlite3_stmt* s, int i, long long low, long long high, long long& out) {
  if (sqlcipher().column_type(s, i) != SQLITE_INTEGER) return false;
  out = sqlcipher().column_int64(s, i);
  return out >= low && out <= high;
}

// A text the program wrote: UTF-8 without control characters.
bool text_of(sqlite3_stmt* s, int i, std::string& out) {
  // Refusing other types first also keeps NULL away from the assign below, which needs a real
  // pointer.
  if (sqlcipher().column_type(s, i) != SQLITE_TEXT) return false;
  out.assign(reinterpret_cast<const char*>(sqlcipher().column_text(s, i)),
             std::size_t(sqlcipher().column_bytes(s, i)));
  if (!is_valid_utf8(out)) return false;
  for (const char c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
  return true;
}

// Reads the bet at the row of `s`, or says which value is out of range.
std::optional<RecordProblem> read_bet(sqlite3_stmt* s, bool numbers, Bet& b) {
  // Names the bet by its id column as text, so that a row whose id is itself bad can still be
  // reported.
  const auto refuse = [&](RecordColumn column, int i) {
    return RecordProblem{RecordTable::bets, column_shown(s, 0), column, column_shown(s, i)};
  };
  long long v = 0;
  if (!integer_in(s, 0, 1, INT64_MAX, v)) return refuse(RecordColumn::text, 0);
  b.id = v;
  std::string key;
  // The key must also be spelled exactly as lottery_key writes it, because settle_bets finds bets
  // by comparing that text; a bet under another spelling would never be settled.
  if (!text_of(s, 1, key) || !parse_lottery(key) || key != lottery_key(*parse_lottery(key)))
    return refuse(RecordColumn::lottery, 1);
  b.lottery = *parse_lottery(key);
  if (!integer_in(s, 2, 10000, 999999999, b.issue)) return refuse(RecordColumn::issue, 2);
  // The range is checked before the cast, so b.play is one of the four plays and play_index
  // (ledger_text.cpp) stays within its array.
  if (!integer_in(s, 3, 1, 4, v)) return refuse(RecordColumn::play, 3);
  b.play = static_cast<Play>(v);
  if (!integer_in(s, 4, 1, kMostMultiple, v)) return refuse(RecordColumn::multiple, 4);
  b.multiple = int(v);
  if (!integer_in(s, 5, 1, 1000, v)) return refuse(RecordColumn::numbers, 5);
  b.bets = int(v);
  // The cost is stored but must agree with its parts: 3 bets at multiple 5 cost 3 × 2 × 5 = 30.
  // The product is taken in long long.
  if (!integer_in(s, 6, 0, INT64_MAX, b.cost) ||
      b.cost != (long long)b.bets * kPricePerBet * b.multiple)
    return refuse(RecordColumn::cost, 6);
  if (!text_of(s, 7, b.source)) return refuse(RecordColumn::text, 7);
  if (!text_of(s, 8, b.placed)) return refuse(RecordColumn::text, 8);
  long long settled = 0, draw = 0, hits = 0, told = 0;
  // The allowed draw number depends on settled: exactly -1 while open, 0 to 999 once settled.
  if (!integer_in(s, 9, 0, 1, settled) ||
      !integer_in(s, 10, settled ? 0 : -1, settled ? 999 : -1, draw))
    return refuse(RecordColumn::settlement, 10);
  if (!integer_in(s, 11, 0, b.bets, hits) || !integer_in(s, 12, 0, INT64_MAX, b.prize) ||
      !integer_in(s, 13, 0, 1, told))
    return refuse(RecordColumn::settlement, 12);
  b.settled = settled == 1;
  b.draw_number = int(draw);
  b.hits = int(hits);
  b.told = told == 1;
  // Without numbers the query has no column 14, so reading must stop here; b.bets still tells how
  // many there are.
  if (!numbers) return std::nullopt;
  std::string text;
  if (!text_of(s, kNumbersColumn, text)) return refuse(RecordColumn::numbers, kNumbersColumn);
  auto read = read_numbers_text(text);
  // The count column and the number list must agree, or cost and hits would speak of different
  // bets.
  if (!read || int(read->size()) != b.bets) return refuse(RecordColumn::numbers, kNumbersColumn);
  b.numbers = std::move(*read);
  return std::nullopt;
}

// Wraps what read_bet found into a store error carrying the file's path.
Error bad_record(const std::filesystem::path& path, RecordProblem record) {
  StoreProblem p;
  p.fault = StoreFault::bad_record;
  p.path = utf8_of(path);
  p.record = std::move(record);
  return store_error(std::move(p));
}

}  // namespace

// One bad row fails the whole read, so a caller never gets a list with bets silently missing.
Result<std::vector<Bet>> read_bets(StoreConnection& h, const std::filesystem::path& path,
                                   bool numbers, std::optional<long long> id, bool untold_only) {
  std::vector<Bet> out;
  if (h.version < 3) return out;  // a store of an earlier version, only read: no bets yet
  std::string sql = join("SELECT ", kBetColumns, numbers ? ", numbers" : "", " FROM ",
                         numbers ? bets_with_numbers() : std::string(kBetsTable));
  // `id` wins over untold_only when both are given. Untold also asks for settled = 1, because an
  // open bet has told = 0 too and there is nothing to announce about it.
  if (id)
    sql += " WHERE id = ?1";
  else if (untold_only)
    sql += " WHERE settled = 1 AND told = 0";
  // The id settles ties within an issue, so the order is the same on every read, and so are
  // running totals built on it.
  sql += " ORDER BY issue, lottery, id";
  Stmt st;
  if (!prepare(h, sql, st)) return db_error(h, path, StorageAction::read);
  if (id) sqlcipher().bind_int64(st.s, 1, *id);
  h.arm();
  int rc;
  while ((rc = sqlcipher().step(st.s)) == SQLITE_ROW) {
    Bet b;
    if (auto bad = read_bet(st.s, numbers, b)) return bad_record(path, std::move(*bad));
    out.push_back(std::move(b));
  }
  if (rc != SQLITE_DONE) return db_error(h, path, StorageAction::read);
  return out;
}

// Running it twice changes nothing the second time: a bet is picked only while open or when its
// draw_number differs from the stored draw. If 409 is corrected to 490, a bet settled on 409 is
// picked again, recomputed and marked untold.
Result<std::vector<long long>> settle_bets(StoreConnection& h, const std::filesystem::path& path,
                                           Lottery lottery) {
  std::vector<long long> settled;
  Stmt find, update;
  // A list's draw the player removed (origin 4) settles nothing.
  const std::string sql =
      join("SELECT ", kBetColumns, ", numbers, d.number FROM ", bets_with_numbers(), " JOIN ",
           draws_table(lottery), " AS d USING (issue) WHERE lottery = ?1 AND d.origin <> 4",
           " AND (settled = 0 OR draw_number <> d.number) ORDER BY id");
  if (!prepare(h, sql, find) ||
      !prepare(h,
               join("UPDATE ", kBetsTable,
                    " SET settled = 1, draw_number = ?2, hits = ?3, prize = ?4, told = 0"
                    " WHERE id = ?1"),
               update))
    return db_error(h, path, StorageAction::read);
  const std::string key(lottery_key(lottery));
  // SQLITE_TRANSIENT makes SQLite copy the bytes, so the binding doesn't depend on how long the
  // string lives.
  sqlcipher().bind_text(find.s, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
  std::vector<Bet> due;
  h.arm();
  int rc;
  while ((rc = sqlcipher().step(find.s)) == SQLITE_ROW) {
    Bet b;
    if (auto bad = read_bet(find.s, true, b)) return bad_record(path, std::move(*bad));
    long long number = 0;
    // The draw's number follows the numbers column, at index 15. It is checked before settled_bet
    // works with it.
    if (!integer_in(find.s, kNumbersColumn + 1, 0, 999, number))
      return bad_record(path, {RecordTable::bets, std::to_string(b.id), RecordColumn::settlement,
                               column_shown(find.s, kNumbersColumn + 1)});
    due.push_back(settled_bet(std::move(b), int(number)));
  }
  // A read that fails midway returns here, before the first update.
  if (rc != SQLITE_DONE) return db_error(h, path, StorageAction::read);
  // The updates start only after the select has run to its end, since they change the very columns
  // it filters on; whether a running select sees such changes is undefined in SQLite.
  for (const Bet& b : due) {
    // A statement that has been stepped must be reset before new values can be bound.
    sqlcipher().reset(update.s);
    sqlcipher().bind_int64(update.s, 1, b.id);
    sqlcipher().bind_int(update.s, 2, b.draw_number);
    sqlcipher().bind_int(update.s, 3, b.hits);
    sqlcipher().bind_int64(update.s, 4, b.prize);
    if (run(h, update) != SQLITE_DONE) return db_error(h, path, StorageAction::write);
    settled.push_back(b.id);
  }
  return settled;
}

// Writes two rows under one id, the bet and its numbers. The caller's transaction keeps them
// together: if the second insert fails, it must be rolled back, or a bet without numbers stays
// behind. The settlement columns are not listed and take the table's defaults.
Result<long long> insert_bet(StoreConnection& h, const std::filesystem::path& path, const Bet& b) {
  Stmt st, numbers_st;
  if (!prepare(h,
               join("INSERT INTO ", kBetsTable,
                    " (lottery, issue, play, multiple, bets, cost, source, placed)"
                    " VALUES (?1, ?2, ?3, ?4, ?6, ?7, ?8, ?9)"),
               st) ||
      !prepare(h, join("INSERT INTO ", kBetNumbersTable, " (id, numbers) VALUES (?1, ?2)"),
               numbers_st))
    return db_error(h, path, StorageAction::read);
  const std::string key(lottery_key(b.lottery));
  const std::string numbers = numbers_text(b.numbers);
  const auto text = [&](int i, const std::string& t) {
    sqlcipher().bind_text(st.s, i, t.data(), int(t.size()), SQLITE_TRANSIENT);
  };
  text(1, key);
  sqlcipher().bind_int64(st.s, 2, b.issue);
  sqlcipher().bind_int(st.s, 3, int(b.play));
  sqlcipher().bind_int(st.s, 4, b.multiple);
  // Parameters are bound by the number written in the SQL, which goes from ?4 to ?6, so nothing is
  // bound at 5.
  sqlcipher().bind_int(st.s, 6, int(b.numbers.size()));
  sqlcipher().bind_int64(st.s, 7, b.cost);
  text(8, b.source);
  text(9, b.placed);
  if (run(h, st) != SQLITE_DONE) return db_error(h, path, StorageAction::write);
  // Asked before the numbers are inserted, because that insert would change last_insert_rowid()
  // itself.
  Stmt last;
  if (!prepare(h, "SELECT last_insert_rowid()", last) || sqlcipher().step(last.s) != SQLITE_ROW)
    return db_error(h, path, StorageAction::read);
  const long long id = sqlcipher().column_int64(last.s, 0);
  sqlcipher().bind_int64(numbers_st.s, 1, id);
  sqlcipher().bind_text(numbers_st.s, 2, numbers.data(), int(numbers.size()), SQLITE_TRANSIENT);
  if (run(h, numbers_st) != SQLITE_DONE) return db_error(h, path, StorageAction::write);
  return id;
}

// Clears both tables. An id that isn't there deletes no rows and still gives Done, so this doesn't
// tell whether the bet existed.
Result<Done> delete_bet(StoreConnection& h, const std::filesystem::path& path, long long id) {
  for (const char* table : {kBetsTable, kBetNumbersTable}) {
    Stmt st;
    if (!prepare(h, join("DELETE FROM ", table, " WHERE id = ?1"), st))
      return db_error(h, path, StorageAction::read);
    sqlcipher().bind_int64(st.s, 1, id);
    if (run(h, st) != SQLITE_DONE) return db_error(h, path, StorageAction::write);
  }
  return Done{};
}

// Holds until settle_bets settles the bet again, which sets told back to 0. An unknown id changes
// no row and still gives Done.
Result<Done> mark_bet_told(StoreConnection& h, const std::filesystem::path& path, long long id) {
  Stmt st;
  if (!prepare(h, join("UPDATE ", kBetsTable, " SET told = 1 WHERE id = ?1"), st))
    return db_error(h, path, StorageAction::read);
  sqlcipher().bind_int64(st.s, 1, id);
  if (run(h, st) != SQLITE_DONE) return db_error(h, path, StorageAction::write);
  return Done{};
}

// One query with LIMIT 1 looks for a bad row, so the bets need not be loaded one by one. Its
// limits repeat those of read_bet and must change with them. The length test follows numbers_text:
// 3 numbers take 3 × 4 − 1 = 11 characters.
std::optional<Error> unfit_bets(StoreConnection& h, const std::filesystem::path& path) {
  if (h.version < 3) return std::nullopt;
  // The rows read_bet would refuse, found by SQLite (as the draws are),
  // then worded by read_bet.
  const std::string sql = join(
      "SELECT ", kBetColumns, ", numbers FROM ", bets_with_numbers(),
      " WHERE NOT (typeof(id) = 'integer' AND id >= 1 AND lottery IN ('3d', 'pl3')"
      " AND typeof(issue) = 'integer' AND issue BETWEEN 10000 AND 999999999"
      " AND typeof(play) = 'integer' AND play BETWEEN 1 AND 4"
      " AND typeof(multiple) = 'integer' AND multiple BETWEEN 1 AND ",
      std::to_string(kMostMultiple),
      " AND typeof(bets) = 'integer' AND bets BETWEEN 1 AND 1000"
      " AND typeof(cost) = 'integer' AND cost = bets * 2 * multiple"
      " AND typeof(numbers) = 'text' AND length(numbers) = bets * 4 - 1"
      " AND typeof(source) = 'text' AND typeof(placed) = 'text'"
      " AND typeof(settled) = 'integer' AND typeof(draw_number) = 'integer'"
      " AND ((settled = 0 AND draw_number = -1) OR (settled = 1 AND draw_number BETWEEN 0 AND 999))"
      " AND typeof(hits) = 'integer' AND hits BETWEEN 0 AND bets"
      " AND typeof(prize) = 'integer' AND prize >= 0 AND told IN (0, 1)) LIMIT 1");
  Stmt st;
  if (!prepare(h, sql, st)) return db_error(h, path, StorageAction::read);
  const int rc = sqlcipher().step(st.s);
  // No row means that no bet matched the negated condition.
  if (rc == SQLITE_DONE) return std::nullopt;
  if (rc != SQLITE_ROW) return db_error(h, path, StorageAction::read);
  Bet b;
  if (auto bad = read_bet(st.s, true, b)) return bad_record(path, std::move(*bad));
  // Reached when the query picked a row that read_bet accepts: it is still reported, with no value
  // shown, and not passed as fit.
  return bad_record(path, {RecordTable::bets, column_shown(st.s, 0), RecordColumn::text, ""});
}

}  // namespace numsieve::history
