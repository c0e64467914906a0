// SQLCipher 3.4 (as a plain SQLite), opened on first use
// (common/sqlcipher_library.h).
#include "history/recommendation_store.h"

#include "common/gbk.h"
#include "common/utf8_path.h"
#include "history/draw_date.h"
#include "history/store_problem.h"
#include "history/store_schema.h"
#include "history/text_join.h"

namespace numsieve::history {
namespace {

std::string column_shown(sqlite3_stmt* s, int i) {
  // column_text comes before column_bytes, so the length is that of the UTF-8 form. SQLite
  // converts numbers to text here, which lets a value of the wrong type be shown too; a null
  // pointer stands for SQL NULL.
  const auto* text = sqlcipher().column_text(s, i);
  if (!text) return "NULL";
  return shown_value(std::string_view(reinterpret_cast<const char*>(text),
                                      std::size_t(sqlcipher().column_bytes(s, i))));
}

// A text the program writes: UTF-8 of at most kMostRecommendationBytes,
// without control characters other than line breaks and tabs (a 大底 runs
// over lines).
bool text_fits(std::string_view t) {
  if (!is_valid_utf8(t) || t.size() > kMostRecommendationBytes) return false;
  // The cast matters where char is signed: the bytes of a Chinese character would be negative
  // there and count as control characters.
  for (const char c : t)
    if ((static_cast<unsigned char>(c) < 0x20 && c != '\n' && c != '\r' && c != '\t') || c == 0x7F)
      return false;
  return true;
}

bool text_of(sqlite3_stmt* s, int i, std::string& out) {
  // The type is asked before column_text, which may convert the value. A number, blob or NULL is
  // refused here instead of being turned into text. `out` is already filled when text_fits refuses
  // it, so callers use it only on true.
  if (sqlcipher().column_type(s, i) != SQLITE_TEXT) return false;
  out.assign(reinterpret_cast<const char*>(sqlcipher().column_text(s, i)),
             std::size_t(sqlcipher().column_bytes(s, i)));
  return text_fits(out);
}

// id, day, lottery, provider, banker, base
std::optional<RecordProblem> read_recommendation(sqlite3_stmt* s, Recommendation& r) {
  // Names the row by its id and shows the offending value. Both go through column_shown, so even
  // an id of the wrong type can be reported.
  const auto refuse = [&](RecordColumn column, int i) {
    return RecordProblem{RecordTable::recommendations, column_shown(s, 0), column,
                         column_shown(s, i)};
  };
  // The indices 0 to 5 follow the column order of the SELECTs in read_recommendations and
  // unfit_recommendations; changing one means changing all three.
  if (sqlcipher().column_type(s, 0) != SQLITE_INTEGER) return refuse(RecordColumn::text, 0);
  if (!text_of(s, 1, r.day) || !is_draw_date(r.day)) return refuse(RecordColumn::day, 1);
  std::string key;
  // The key must also equal what lottery_key writes. Another spelling that parse_lottery accepts
  // would not match the exact comparisons in the queries here.
  if (!text_of(s, 2, key) || !parse_lottery(key) || key != lottery_key(*parse_lottery(key)))
    return refuse(RecordColumn::lottery, 2);
  r.lottery = *parse_lottery(key);
  if (!text_of(s, 3, r.provider)) return refuse(RecordColumn::text, 3);
  if (!text_of(s, 4, r.banker)) return refuse(RecordColumn::text, 4);
  if (!text_of(s, 5, r.base)) return refuse(RecordColumn::text, 5);
  return std::nullopt;
}

Error bad_record(const std::filesystem::path& path, RecordProblem record) {
  StoreProblem p;
  p.fault = StoreFault::bad_record;
  p.path = utf8_of(path);
  p.record = std::move(record);
  return store_error(std::move(p));
}

void bind_text(Stmt& st, int i, const std::string& t) {
  // SQLITE_TRANSIENT makes SQLite copy the text at once, so a temporary string, as in
  // read_recommendations, may be gone before the statement runs.
  sqlcipher().bind_text(st.s, i, t.data(), int(t.size()), SQLITE_TRANSIENT);
}

}  // namespace

Result<std::vector<Recommendation>> read_recommendations(StoreConnection& h,
                                                         const std::filesystem::path& path,
                                                         Lottery lottery) {
  std::vector<Recommendation> out;
  // A store below version 3 gives an empty list, not an error, and its file is not queried.
  if (h.version < 3) return out;
  Stmt st;
  if (!prepare(h,
               join("SELECT id, day, lottery, provider, banker, base FROM ", kRecommendationsTable,
                    " WHERE lottery = ?1 ORDER BY day, id"),
               st))
    return db_error(h, path, StorageAction::read);
  bind_text(st, 1, std::string(lottery_key(lottery)));
  h.arm();
  int rc;
  // One bad row fails the whole read, and the rows collected so far are dropped. `rc` lives
  // outside the loop because its last value tells a complete read (SQLITE_DONE) from one that
  // broke off.
  while ((rc = sqlcipher().step(st.s)) == SQLITE_ROW) {
    Recommendation r;
    if (auto bad = read_recommendation(st.s, r)) return bad_record(path, std::move(*bad));
    out.push_back(std::move(r));
  }
  if (rc != SQLITE_DONE) return db_error(h, path, StorageAction::read);
  return out;
}

Result<int> write_recommendations(StoreConnection& h, const std::filesystem::path& path,
                                  std::span<const Recommendation> recommendations) {
  // Each recommendation is handled on its own: two look-ups, then an update, an insert or a skip.
  // An error returns at once and leaves earlier rows written, so undoing them is up to the
  // caller's transaction. Skipped ones are not counted.
  int written = 0;
  for (const Recommendation& r : recommendations) {
    if (!is_draw_date(r.day) || !text_fits(r.provider) || !text_fits(r.banker) ||
        !text_fits(r.base))
      continue;  // nothing that a read would refuse goes in
    const std::string key(lottery_key(r.lottery));
    // Prepared anew for each recommendation, since the draws table depends on its lottery. Draws
    // with origin 4 do not count as the day's draw.
    Stmt drawn, find;
    if (!prepare(h,
                 join("SELECT 1 FROM ", draws_table(r.lottery),
                      " WHERE draw_date = ?1 AND origin <> 4 LIMIT 1"),
                 drawn) ||
        !prepare(h,
                 join("SELECT id FROM ", kRecommendationsTable,
                      " WHERE day = ?1 AND lottery = ?2 ORDER BY id LIMIT 1"),
                 find))
      return db_error(h, path, StorageAction::read);
    bind_text(drawn, 1, r.day);
    const int drawn_rc = run(h, drawn);
    // Both codes are normal answers: SQLITE_ROW means such a draw exists, SQLITE_DONE that none
    // does.
    if (drawn_rc != SQLITE_ROW && drawn_rc != SQLITE_DONE)
      return db_error(h, path, StorageAction::read);
    bind_text(find, 1, r.day);
    bind_text(find, 2, key);
    const int found = run(h, find);
    if (found != SQLITE_ROW && found != SQLITE_DONE) return db_error(h, path, StorageAction::read);
    // A day whose draw is in keeps what it said before the draw.
    if (found == SQLITE_ROW && drawn_rc == SQLITE_ROW) continue;
    Stmt write;
    // A stored draw protects only a row that already exists; without one, the recommendation is
    // inserted even if the day's draw is in. If the same day and lottery come twice in the span
    // and the draw is not in, the second replaces the first and both are counted.
    const bool replace = found == SQLITE_ROW;
    if (!prepare(h,
                 replace ? join("UPDATE ", kRecommendationsTable,
                                " SET provider = ?3, banker = ?4, base = ?5 WHERE id = ?6")
                         : join("INSERT INTO ", kRecommendationsTable,
                                " (day, lottery, provider, banker, base)"
                                " VALUES (?1, ?2, ?3, ?4, ?5)"),
                 write))
      return db_error(h, path, StorageAction::read);
    // ?3 to ?5 mean the same in both statements. The UPDATE has no ?1 or ?2, as day and lottery
    // stay as they are, and finds its row by ?6.
    if (!replace) {
      bind_text(write, 1, r.day);
      bind_text(write, 2, key);
    }
    bind_text(write, 3, r.provider);
    bind_text(write, 4, r.banker);
    bind_text(write, 5, r.base);
    // `find` must still stand on its row here; stepping or resetting it earlier would lose the id.
    if (replace) sqlcipher().bind_int64(write.s, 6, sqlcipher().column_int64(find.s, 0));
    if (run(h, write) != SQLITE_DONE) return db_error(h, path, StorageAction::write);
    ++written;
  }
  return written;
}

std::optional<Error> unfit_recommendations(StoreConnection& h, const std::filesystem::path& path) {
  if (h.version < 3) return std::nullopt;
  // The query tests types, the shape of the day and the lottery key inside SQLite, and hands back
  // at most one row. A NULL day is caught: its typeof test is false, false AND NULL is false, and
  // NOT makes that true.
  Stmt st;
  if (!prepare(h,
               join("SELECT id, day, lottery, provider, banker, base FROM ", kRecommendationsTable,
                    " WHERE NOT (typeof(id) = 'integer' AND typeof(day) = 'text'"
                    " AND day GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]'"
                    " AND lottery IN ('3d', 'pl3') AND typeof(provider) = 'text'"
                    " AND typeof(banker) = 'text' AND typeof(base) = 'text') LIMIT 1"),
               st))
    return db_error(h, path, StorageAction::read);
  const int rc = sqlcipher().step(st.s);
  if (rc == SQLITE_DONE) return std::nullopt;
  if (rc != SQLITE_ROW) return db_error(h, path, StorageAction::read);
  // The row found is read again with the checks of a normal read, to learn which column is at
  // fault.
  Recommendation r;
  if (auto bad = read_recommendation(st.s, r)) return bad_record(path, std::move(*bad));
  // Should that reading accept the row, it is still reported, by its id and without a value.
  return bad_record(path,
                    {RecordTable::recommendations, column_shown(st.s, 0), RecordColumn::text, ""});
}

}  // namespace numsieve::history
