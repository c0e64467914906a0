// SQLCipher 3.4 (as a plain SQLite), opened on first use
// (common/sqlcipher_library.h); the connection and its errors in
// history/store_connection.h, the rows' checks in history/store_rows.h.
#include "history/history_store.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "common/app_paths.h"
#include "common/environment.h"
#include "common/file_bytes.h"
#include "common/utf8_path.h"
#include "history/ledger_store.h"
#include "history/recommendation_store.h"
#include "history/store_connection.h"
#include "history/store_rows.h"
#include "history/store_schema.h"
#include "history/text_join.h"

namespace numsieve::history {
namespace {

// Table names come from draws_table only, never from outside input; every
// value goes in through a bound parameter.
const char* table_of(Lottery l) { return draws_table(l); }

// A path that is there but is no regular file is refused before SQLite sees
// it: SQLite would open a device or a pipe, and make its journal beside it
// ("/dev/full-journal").
std::optional<StoreProblem> not_a_file(const std::filesystem::path& path) {
  const PathKind kind = path_kind(path);
  if (kind == PathKind::missing || kind == PathKind::regular_file) return std::nullopt;
  if (kind == PathKind::folder)
    return storage_failure(
        path, StorageAction::open, EISDIR,
        std::string("unable to open database file (") + std::strerror(EISDIR) + ")");
  StoreProblem p;
  p.fault = StoreFault::storage;
  p.path = utf8_of(path);
  p.storage.action = StorageAction::open;
  p.storage.fault = StorageFault::not_a_regular_file;
  p.storage.path = p.path;
  return p;
}

// The file's schema as sqlite_master lists it, and the problem with it.
Result<std::optional<SchemaProblem>> check_schema(StoreConnection& h,
                                                  const std::filesystem::path& path, int version) {
  std::vector<SchemaEntry> entries;
  {
    Stmt st;
    if (!prepare(h, "SELECT type, name, sql FROM sqlite_master ORDER BY rowid", st))
      return db_error(h, path, StorageAction::read);
    int rc;
    const auto text = [&](int i) {
      const auto* t = sqlcipher().column_text(st.s, i);
      return t ? std::string(reinterpret_cast<const char*>(t),
                             std::size_t(sqlcipher().column_bytes(st.s, i)))
               : std::string();
    };
    while ((rc = sqlcipher().step(st.s)) == SQLITE_ROW)
      entries.push_back({text(0), text(1), text(2)});
    if (rc != SQLITE_DONE) return db_error(h, path, StorageAction::read);
  }
  bool failed = false;
  const auto columns_of = [&](const std::string& table) {
    std::vector<std::string> columns;
    Stmt st;
    // `table` is one of the program's own names (store_schema.h asks for no other).
    if (!prepare(h, "PRAGMA table_info(" + table + ")", st)) {
      failed = true;
      return columns;
    }
    int rc;
    while ((rc = sqlcipher().step(st.s)) == SQLITE_ROW) {
      const auto* name = sqlcipher().column_text(st.s, 1);
      columns.emplace_back(name ? reinterpret_cast<const char*>(name) : "");
    }
    failed = failed || rc != SQLITE_DONE;
    return columns;
  };
  auto problem = schema_problem(version, entries, columns_of);
  if (failed) return db_error(h, path, StorageAction::read);
  return problem;
}

// Before the first write of a connection. A write-ahead log needs one sync
// per import instead of several, and with synchronous=NORMAL a crash can
// lose at most the last import, never corrupt the file. A store on a file
// system without shared memory keeps the rollback journal (the pragma then
// simply answers "delete"). Not done on opening: a store that is only read
// is not changed at all.
void start_writing(StoreConnection& h) {
  if (h.writing) return;
  h.writing = true;
  exec(h, "PRAGMA journal_mode = WAL");
  exec(h, "PRAGMA synchronous = NORMAL");
}

// Brings a store of an earlier version (0: a new file) to kStoreVersion in
// one transaction: every table and the version move together or not at all.
bool migrate(StoreConnection& h, int from) {
  std::string sql = "BEGIN IMMEDIATE;";
  for (Lottery l : {Lottery::fc3d, Lottery::pl3}) {
    if (from < 1) {
      sql += table_sql(l, kStoreVersion) + ";";
      continue;
    }
    if (from < 2) sql += join("ALTER TABLE ", table_of(l), " ADD COLUMN ", kOriginColumn, ";");
    if (from < 3) sql += join("ALTER TABLE ", table_of(l), " ADD COLUMN ", kTestNumberColumn, ";");
  }
  if (from < 3) sql += join(bets_sql(), ";", bet_numbers_sql(), ";", recommendations_sql(), ";");
  sql += "PRAGMA user_version = " + std::to_string(kStoreVersion) + "; COMMIT;";
  return exec(h, sql);
}

// Why nothing may be written: the draws' check, then the bets'.
std::optional<Error> unfit(StoreConnection& h, const std::filesystem::path& path,
                           std::initializer_list<Lottery> lotteries) {
  if (auto bad = unfit_for_writing(h, path, lotteries)) return bad;
  if (auto bad = unfit_bets(h, path)) return bad;
  return unfit_recommendations(h, path);
}

// Runs `work` in one transaction (BEGIN IMMEDIATE ... COMMIT, rolled back
// on any failure), after the store's checks.
template <typename T, typename Work>
Result<T> in_transaction(StoreConnection& h, const std::filesystem::path& path, Work work) {
  if (auto bad = unfit(h, path, {Lottery::fc3d, Lottery::pl3})) return *bad;
  start_writing(h);
  if (!exec(h, "BEGIN IMMEDIATE")) return db_error(h, path, StorageAction::write);
  Result<T> r = work();
  if (!r) {
    exec(h, "ROLLBACK");
    return r;
  }
  if (!exec(h, "COMMIT")) {
    Error e = db_error(h, path, StorageAction::write);
    exec(h, "ROLLBACK");
    return e;
  }
  return r;
}

Error old_store(const std::filesystem::path& path) {
  return ledger_error({LedgerFault::old_store, Play::direct, 0, 0, 0, 0, utf8_of(path)});
}

}  // namespace

HistoryStore::HistoryStore(std::unique_ptr<Handle> h, std::filesystem::path path)
    : h_(std::move(h)), path_(std::move(path)) {}
HistoryStore::~HistoryStore() = default;

Result<std::unique_ptr<HistoryStore>> HistoryStore::open(const std::filesystem::path& path,
                                                         StoreOptions options) {
  if (path.empty()) return store_error({StoreFault::no_place});
  if (const std::string& missing = load_sqlcipher(); !missing.empty()) {
    StoreProblem p{StoreFault::library_missing};
    p.detail = missing;
    return store_error(std::move(p));
  }
  if (auto refused = not_a_file(path)) return store_error(std::move(*refused));
  std::error_code exists_ec;
  const bool exists = std::filesystem::exists(path, exists_ec);
  if (path.has_parent_path() && !exists) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) {
      StoreProblem p{StoreFault::no_folder, utf8_of(path)};
      p.storage.action = StorageAction::create_folder;
      p.storage.path = utf8_of(path.parent_path());
      p.storage.os_error = ec.value();
      p.storage.english_reason = ec.message();
      return store_error(std::move(p));
    }
  }
  const StoreClock::duration budget = options.budget;
  auto opened = open_connection(path, false, budget);
  std::optional<Error> read_only;
  if (!opened) {
    // The draws of a store that cannot be written can still be read; a
    // damaged store, one that is not ours and one another program holds are
    // reported as they are.
    const Error& e = opened.error();
    const StoreProblem* why = e.problem_as<StoreProblem>();
    const bool readable_instead = exists && why && why->fault == StoreFault::storage &&
                                  why->storage.os_error != EBUSY && why->storage.os_error != 0;
    if (!readable_instead) return e;
    auto reading = open_connection(path, true, budget);
    if (!reading) {
      // Read as it is, the file may say more: that it is no store, or damaged.
      const StoreProblem* again = reading.error().problem_as<StoreProblem>();
      const bool says_more =
          again && (again->fault == StoreFault::not_a_store || again->fault == StoreFault::damaged);
      return says_more ? reading.error() : e;
    }
    if (reading->version < 1) return e;  // no tables to read
    read_only = store_error(storage_failure(path, StorageAction::write, why->storage.os_error));
    opened = std::move(reading);
  } else if (const int err = write_access_error(path); err != 0) {
    // SQLite opens a file it may not write for reading without a word.
    read_only = store_error(storage_failure(path, StorageAction::write, err));
  }
  Handle& h = *opened->connection;
  const int version = opened->version;
  if (version > kStoreVersion) {
    StoreProblem p{StoreFault::newer_schema, utf8_of(path)};
    p.version = version;
    return store_error(std::move(p));
  }
  // Nothing is read, and nothing written, before the schema is known to be
  // the program's own.
  auto schema = check_schema(h, path, version);
  if (!schema) return schema.error();
  if (*schema) {
    StoreProblem p{StoreFault::unexpected_schema, utf8_of(path)};
    p.schema = std::move(**schema);
    return store_error(std::move(p));
  }
  h.version = version;
  if (read_only && version < 1) return *read_only;  // no tables to read, none can be made
  if (!read_only && version < kStoreVersion) {
    // Nothing is migrated that would be refused when read.
    if (version >= 1)
      if (auto unfit = unfit_for_writing(h, path, {Lottery::fc3d, Lottery::pl3})) return *unfit;
    start_writing(h);
    {
      if (!migrate(h, version)) {
        Error e = db_error(h, path, StorageAction::write);
        exec(h, "ROLLBACK");
        // A store of the previous version on a disk that takes nothing more
        // is still read as it is.
        const StoreProblem* why = e.problem_as<StoreProblem>();
        if (version < 1 || !why || why->fault != StoreFault::storage) return e;
        read_only = std::move(e);
      } else {
        h.version = kStoreVersion;
      }
    }
  }
  auto store = std::unique_ptr<HistoryStore>(new HistoryStore(std::move(opened->connection), path));
  store->read_only_ = std::move(read_only);
  return store;
}

Result<MergeReport> HistoryStore::merge(Lottery lottery, std::span<const Draw> draws,
                                        DrawOrigin from) {
  if (read_only_) return *read_only_;
  for (const Draw& d : draws)
    if (auto bad = out_of_range(lottery, d)) return bad_row(path_, std::move(*bad));
  Handle& h = *h_;
  if (auto bad = unfit(h, path_, {lottery})) return *bad;
  start_writing(h);
  const std::string t = table_of(lottery);
  Stmt find, insert, update;
  if (!prepare(h, join("SELECT ", draw_columns(h), " FROM ", t, " WHERE issue = ?1"), find) ||
      !prepare(h,
               join("INSERT INTO ", t,
                    " (issue, draw_date, number, origin, test_number) VALUES (?1, ?2, ?3, ?4, ?5)"),
               insert) ||
      !prepare(h,
               join("UPDATE ", t,
                    " SET draw_date = ?2, number = ?3, origin = ?4, test_number = ?5"
                    " WHERE issue = ?1"),
               update))
    return db_error(h, path_, StorageAction::read);
  if (!exec(h, "BEGIN IMMEDIATE")) return db_error(h, path_, StorageAction::write);

  MergeReport report;
  auto fail = [&](StorageAction what) {
    Error e = db_error(h, path_, what);
    exec(h, "ROLLBACK");
    return e;
  };
  // Writes `d` as the draw of origin `origin`, a new row or over the old one.
  const auto write = [&](Stmt& st, const Draw& d, int origin) {
    sqlcipher().reset(st.s);
    sqlcipher().bind_int64(st.s, 1, d.issue);
    sqlcipher().bind_text(st.s, 2, d.date.data(), int(d.date.size()), SQLITE_TRANSIENT);
    sqlcipher().bind_int(st.s, 3, d.number);
    sqlcipher().bind_int(st.s, 4, origin);
    sqlcipher().bind_int(st.s, 5, d.test_number);
    return run(h, st) == SQLITE_DONE;
  };
  const bool from_player = players(from);
  for (const Draw& d : draws) {
    sqlcipher().reset(find.s);
    sqlcipher().bind_int64(find.s, 1, d.issue);
    const int rc = run(h, find);
    if (rc == SQLITE_DONE) {
      if (!write(insert, d, int(from))) return fail(StorageAction::write);
      ++report.added;
      continue;
    }
    if (rc != SQLITE_ROW) return fail(StorageAction::read);
    Row row;
    if (auto bad = read_row(find.s, 0, lottery, row)) {
      sqlcipher().reset(find.s);
      exec(h, "ROLLBACK");
      return bad_row(path_, std::move(*bad));
    }
    sqlcipher().reset(find.s);
    if (row.origin == kRemovedFromList) {
      // The player removed the list's draw: a list does not bring it back,
      // the player's own draw takes its place.
      if (!from_player) {
        ++report.withdrawn;
        continue;
      }
      if (!write(update, d, int(from))) return fail(StorageAction::write);
      ++report.added;
      continue;
    }
    const bool stored_players = players(DrawOrigin(row.origin));
    if (from_player && !stored_players) {
      // The player's draw replaces the list's, keeping the list's date
      // and 试机号 only where the player's draw has none.
      const Draw now{d.issue, d.date.empty() ? row.date : d.date, d.number,
                     d.has_test_number() ? d.test_number : row.test_number};
      if (now.number != row.number || now.date != row.date)
        report.corrected.push_back(Correction{row.draw(), now});
      else
        ++report.unchanged;
      if (!write(update, now, int(from))) return fail(StorageAction::write);
      continue;
    }
    if (row.number != d.number) {
      report.conflicts.push_back({d.issue, row.number, d.number});
      continue;
    }
    ++report.unchanged;
    // A date or a 试机号 is filled in from the same side only: a list never
    // dates the player's draws. A 试机号 stored is kept.
    const bool dates = row.date.empty() && !d.date.empty();
    const bool tests = !row.draw().has_test_number() && d.has_test_number();
    if ((dates || tests) && stored_players == from_player) {
      const Draw filled{d.issue, dates ? d.date : row.date, row.number,
                        tests ? d.test_number : row.test_number};
      if (!write(update, filled, row.origin)) return fail(StorageAction::write);
    }
  }
  // The bets of the draws stored are settled with them, or neither is.
  auto settled = settle_bets(h, path_, lottery);
  if (!settled) {
    exec(h, "ROLLBACK");
    return settled.error();
  }
  report.settled = int(settled->size());
  if (!exec(h, "COMMIT")) return fail(StorageAction::write);
  return report;
}

Result<std::vector<StoredDraw>> HistoryStore::last_stored(Lottery lottery, int count) const {
  Handle& h = *h_;
  Stmt st;
  const std::string sql =
      join("SELECT * FROM (SELECT ", draw_columns(h), " FROM ", table_of(lottery), live(h),
           " ORDER BY issue DESC LIMIT ?1) ORDER BY issue ASC");
  if (!prepare(h, sql, st)) return db_error(h, path_, StorageAction::read);
  sqlcipher().bind_int(st.s, 1, count < 0 ? -1 : count);
  std::vector<StoredDraw> out;
  int rc;
  while ((rc = sqlcipher().step(st.s)) == SQLITE_ROW) {
    Row row;
    if (auto bad = read_row(st.s, 0, lottery, row)) return bad_row(path_, std::move(*bad));
    out.push_back(row.stored());
  }
  if (rc != SQLITE_DONE) return db_error(h, path_, StorageAction::read);
  return out;
}

Result<std::vector<StoredDraw>> HistoryStore::between(Lottery lottery, long long first,
                                                      long long last) const {
  Handle& h = *h_;
  Stmt st;
  const std::string sql = join("SELECT ", draw_columns(h), " FROM ", table_of(lottery),
                               live(h).empty() ? " WHERE" : live(h) + " AND",
                               " issue BETWEEN ?1 AND ?2 ORDER BY issue ASC");
  if (!prepare(h, sql, st)) return db_error(h, path_, StorageAction::read);
  sqlcipher().bind_int64(st.s, 1, first);
  sqlcipher().bind_int64(st.s, 2, last);
  std::vector<StoredDraw> out;
  int rc;
  while ((rc = sqlcipher().step(st.s)) == SQLITE_ROW) {
    Row row;
    if (auto bad = read_row(st.s, 0, lottery, row)) return bad_row(path_, std::move(*bad));
    out.push_back(row.stored());
  }
  if (rc != SQLITE_DONE) return db_error(h, path_, StorageAction::read);
  return out;
}

Result<std::vector<Draw>> HistoryStore::last(Lottery lottery, int count) const {
  auto stored = last_stored(lottery, count);
  if (!stored) return stored.error();
  std::vector<Draw> out;
  out.reserve(stored->size());
  for (StoredDraw& s : *stored) out.push_back(std::move(s.draw));
  return out;
}

Result<int> HistoryStore::size(Lottery lottery) const {
  Handle& h = *h_;
  Stmt st;
  if (!prepare(h, join("SELECT COUNT(*) FROM ", table_of(lottery), live(h)), st) ||
      sqlcipher().step(st.s) != SQLITE_ROW)
    return db_error(h, path_, StorageAction::read);
  return sqlcipher().column_int(st.s, 0);
}

Result<std::vector<StoredDraw>> HistoryStore::remove(Lottery lottery, long long first,
                                                     long long last) {
  if (read_only_) return *read_only_;
  Handle& h = *h_;
  if (auto unfit = unfit_for_writing(h, path_, {lottery})) return *unfit;
  start_writing(h);
  const std::string t = table_of(lottery);
  Stmt find, erase, mark;
  if (!prepare(h,
               join("SELECT ", draw_columns(h), " FROM ", t,
                    " WHERE issue BETWEEN ?1 AND ?2 AND origin <> ",
                    std::to_string(kRemovedFromList), " ORDER BY issue"),
               find) ||
      !prepare(h, "DELETE FROM " + t + " WHERE issue = ?1", erase) ||
      !prepare(h,
               join("UPDATE ", t, " SET origin = ", std::to_string(kRemovedFromList),
                    " WHERE issue = ?1"),
               mark))
    return db_error(h, path_, StorageAction::read);
  if (!exec(h, "BEGIN IMMEDIATE")) return db_error(h, path_, StorageAction::write);
  auto fail = [&](StorageAction what) {
    Error e = db_error(h, path_, what);
    exec(h, "ROLLBACK");
    return e;
  };
  std::vector<StoredDraw> removed;
  sqlcipher().bind_int64(find.s, 1, first);
  sqlcipher().bind_int64(find.s, 2, last);
  h.arm();
  int rc;
  while ((rc = sqlcipher().step(find.s)) == SQLITE_ROW) {
    Row row;
    if (auto bad = read_row(find.s, 0, lottery, row)) {
      sqlcipher().reset(find.s);
      exec(h, "ROLLBACK");
      return bad_row(path_, std::move(*bad));
    }
    removed.push_back(row.stored());
  }
  if (rc != SQLITE_DONE) return fail(StorageAction::read);
  sqlcipher().reset(find.s);
  for (const StoredDraw& d : removed) {
    Stmt& st = d.origin == DrawOrigin::published ? mark : erase;
    sqlcipher().reset(st.s);
    sqlcipher().bind_int64(st.s, 1, d.draw.issue);
    if (run(h, st) != SQLITE_DONE) return fail(StorageAction::write);
  }
  if (!exec(h, "COMMIT")) return fail(StorageAction::write);
  return removed;
}

Result<Done> HistoryStore::put(Lottery lottery, std::span<const StoredDraw> draws) {
  if (read_only_) return *read_only_;
  for (const StoredDraw& s : draws)
    if (auto bad = out_of_range(lottery, s.draw)) return bad_row(path_, std::move(*bad));
  Handle& h = *h_;
  if (auto bad = unfit(h, path_, {lottery})) return *bad;
  start_writing(h);
  Stmt st;
  if (!prepare(h,
               join("INSERT OR REPLACE INTO ", table_of(lottery),
                    " (issue, draw_date, number, origin, test_number)"
                    " VALUES (?1, ?2, ?3, ?4, ?5)"),
               st))
    return db_error(h, path_, StorageAction::read);
  if (!exec(h, "BEGIN IMMEDIATE")) return db_error(h, path_, StorageAction::write);
  for (const StoredDraw& s : draws) {
    const Draw& d = s.draw;
    sqlcipher().reset(st.s);
    sqlcipher().bind_int64(st.s, 1, d.issue);
    sqlcipher().bind_text(st.s, 2, d.date.data(), int(d.date.size()), SQLITE_TRANSIENT);
    sqlcipher().bind_int(st.s, 3, d.number);
    sqlcipher().bind_int(st.s, 4, int(s.origin));
    sqlcipher().bind_int(st.s, 5, d.test_number);
    if (run(h, st) != SQLITE_DONE) {
      Error e = db_error(h, path_, StorageAction::write);
      exec(h, "ROLLBACK");
      return e;
    }
  }
  if (auto settled = settle_bets(h, path_, lottery); !settled) {
    exec(h, "ROLLBACK");
    return settled.error();
  }
  if (!exec(h, "COMMIT")) {
    Error e = db_error(h, path_, StorageAction::write);
    exec(h, "ROLLBACK");
    return e;
  }
  return Done{};
}

Result<Bet> HistoryStore::add_bet(const Bet& bet) {
  if (read_only_) return *read_only_;
  Handle& h = *h_;
  auto id = in_transaction<long long>(h, path_, [&]() -> Result<long long> {
    auto stored = insert_bet(h, path_, bet);
    if (!stored) return stored;
    if (auto settled = settle_bets(h, path_, bet.lottery); !settled) return settled.error();
    return stored;
  });
  if (!id) return id.error();
  return this->bet(*id);
}

Result<std::vector<Bet>> HistoryStore::bets(bool numbers) const {
  return read_bets(*h_, path_, numbers);
}

Result<Bet> HistoryStore::bet(long long id) const {
  auto found = read_bets(*h_, path_, true, id);
  if (!found) return found.error();
  if (found->empty())
    return ledger_error({LedgerFault::no_such_bet, Play::direct, 0, 0, 0, id, utf8_of(path_)});
  return std::move(found->front());
}

Result<Bet> HistoryStore::remove_bet(long long id) {
  if (read_only_) return *read_only_;
  Handle& h = *h_;
  if (h.version < 3) return old_store(path_);
  return in_transaction<Bet>(h, path_, [&]() -> Result<Bet> {
    auto found = bet(id);
    if (!found) return found;
    if (auto gone = delete_bet(h, path_, id); !gone) return gone.error();
    return found;
  });
}

Result<std::vector<Bet>> HistoryStore::settle() {
  if (read_only_) return *read_only_;
  Handle& h = *h_;
  if (h.version < 3) return old_store(path_);
  auto ids =
      in_transaction<std::vector<long long>>(h, path_, [&]() -> Result<std::vector<long long>> {
        std::vector<long long> all;
        for (const Lottery l : {Lottery::fc3d, Lottery::pl3}) {
          auto settled = settle_bets(h, path_, l);
          if (!settled) return settled.error();
          all.insert(all.end(), settled->begin(), settled->end());
        }
        return all;
      });
  if (!ids) return ids.error();
  std::vector<Bet> out;
  for (const long long id : *ids) {
    auto b = read_bets(h, path_, false, id);
    if (!b) return b.error();
    out.insert(out.end(), b->begin(), b->end());
  }
  return out;
}

Result<std::vector<Bet>> HistoryStore::untold() const {
  return read_bets(*h_, path_, false, std::nullopt, true);
}

Result<Done> HistoryStore::mark_told(std::span<const long long> ids) {
  if (read_only_) return *read_only_;
  Handle& h = *h_;
  if (h.version < 3) return old_store(path_);
  return in_transaction<Done>(h, path_, [&]() -> Result<Done> {
    for (const long long id : ids)
      if (auto told = mark_bet_told(h, path_, id); !told) return told;
    return Done{};
  });
}

Result<int> HistoryStore::keep_recommendations(std::span<const Recommendation> recommendations) {
  if (read_only_) return *read_only_;
  Handle& h = *h_;
  if (h.version < 3) return old_store(path_);
  return in_transaction<int>(h, path_,
                             [&] { return write_recommendations(h, path_, recommendations); });
}

Result<std::vector<Recommendation>> HistoryStore::recommendations(Lottery lottery) const {
  return read_recommendations(*h_, path_, lottery);
}

std::filesystem::path default_store_path() {
  if (const auto p = environment_value("NUMSIEVE_HISTORY_DB"); p && !p->empty())
    return path_from_utf8(*p);
  const std::filesystem::path folder = user_data_folder();
  if (folder.empty()) return {};
  return folder / "history.db";
}

}  // namespace numsieve::history
