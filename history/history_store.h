#pragma once
// The draw history on disk: a SQLite database (opened through the SQLCipher
// library the program links, as a plain database without a key), one table
// per lottery, created and migrated by the program (PRAGMA user_version;
// history/store_schema.h says what each version holds).
//
// A file is read only when its schema is exactly the program's own, and
// every statement runs under a time budget: a file the program did not
// write cannot hang or steer a read. Each draw read is checked (an issue
// that is not a positive integer, a number outside 0..999, a date that is
// neither empty nor "YYYY-MM-DD" is refused, naming the draw), so nothing
// out of range or unprintable leaves the store.
//
// Draws are merged by issue number, and each remembers where it came from
// (DrawOrigin): a new issue is added; an issue already stored with the same
// number is left as it is (its date is filled in when the stored draw had
// none and came from the same side); an issue stored with another number is
// a conflict, reported and never overwritten. The player's draws are never
// changed by a published list; the player's import replaces a list's draw
// it disagrees with (a correction, reported).

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/result.h"
#include "history/draw.h"
#include "history/ledger.h"
#include "history/recommendations.h"
#include "history/store_problem.h"

namespace numsieve::history {

struct StoreConnection;

struct Conflict {
  long long issue = 0;
  int stored = 0;    // the number kept
  int imported = 0;  // the number refused
};

// A list's draw that the player's draw replaced: the number, or the date
// where the player's draw gives one, differed.
struct Correction {
  Draw was;  // as the list had it
  Draw now;  // as it is stored now
};

struct MergeReport {
  int settled = 0;  // bets of the 投注记录 settled by the draws merged
  int added = 0;
  int unchanged = 0;  // already stored with the same number
  std::vector<Conflict> conflicts;
  std::vector<Correction> corrected;  // the player's import over a list's draws
  int withdrawn = 0;                  // a list's draws the player had removed: not taken again
};

struct StoreOptions {
  // How long one statement may run before it is stopped (StoreFault::too_slow).
  std::chrono::milliseconds budget{5000};
};

// Failures of the store are StoreProblems (history/store_problem.h): the
// English words name the path and say why ("cannot write PATH: ..." with
// Error::os_error the system's error number: ENOSPC a full disk, EROFS a
// read-only one, EACCES no permission, EBUSY another program holding the
// store, EIO the device); a window asks the problem for its Chinese words.
// A damaged store is StoreFault::damaged: the words say how to recover, and
// the program never removes or rewrites the file itself.

class HistoryStore {
 public:
  // Opens (creating it and its folder when missing) the database at `path`.
  // ErrorCode::io names the path; a file that is not a database of this
  // program (or of a newer version) is ErrorCode::input (not_a_store,
  // newer_schema).
  //
  // A store that exists but cannot be opened for writing (a read-only disk
  // or folder, no permission, a full disk on which the journal cannot be
  // made) is opened for reading only: read_only() then holds why, and merge
  // fails with that reason while last and size work.
  //
  // A path that is there but is no regular file (a folder, a device, a pipe)
  // is refused before the database is opened, so nothing is ever made
  // beside it. A file whose schema is not the program's is refused
  // (StoreFault::unexpected_schema) before anything is written to it; a
  // store of the previous version is migrated in place, in one transaction.
  static Result<std::unique_ptr<HistoryStore>> open(const std::filesystem::path& path,
                                                    StoreOptions options = {});
  ~HistoryStore();
  HistoryStore(const HistoryStore&) = delete;
  HistoryStore& operator=(const HistoryStore&) = delete;

  // Merges the draws, all of origin `from`, in one transaction (nothing is
  // written on failure). Draws repeated inside `draws` count as one; a
  // repeat with another number is a conflict against the first. The store
  // is checked first: a damaged one is refused (StoreFault::damaged) before
  // anything is written to it.
  Result<MergeReport> merge(Lottery lottery, std::span<const Draw> draws,
                            DrawOrigin from = DrawOrigin::imported);

  // The last `count` draws by issue number (all when count < 0), oldest first.
  Result<std::vector<Draw>> last(Lottery lottery, int count) const;
  // The same with where each came from.
  Result<std::vector<StoredDraw>> last_stored(Lottery lottery, int count) const;

  // The stored draws of issues `first` to `last`, oldest first.
  Result<std::vector<StoredDraw>> between(Lottery lottery, long long first, long long last) const;

  // Number of stored draws.
  Result<int> size(Lottery lottery) const;

  // Removes the draws of issues `first` to `last` in one transaction and
  // gives them back as they were (none stored there: an empty list). A
  // list's draw the player removes is remembered as removed, so that no
  // published list brings it back; the player's import, or put, can.
  Result<std::vector<StoredDraw>> remove(Lottery lottery, long long first, long long last);

  // Stores the draws exactly as given, replacing whatever is stored (or was
  // removed) under their issues, in one transaction: a draw the player typed
  // in, or what remove or put took away, put back. The draws must be in
  // range (a number 0..999, a positive issue, a date empty or YYYY-MM-DD).
  Result<Done> put(Lottery lottery, std::span<const StoredDraw> draws);

  // The 投注记录 (history/ledger.h). Every draw stored by merge or put
  // settles, in the same transaction, the bets of its issue (and settles
  // again those settled against another number before). A bet added whose
  // issue's draw is stored already is settled at once.
  Result<Bet> add_bet(const Bet& bet);
  // Every bet, ordered by issue; without their numbers unless `numbers`.
  Result<std::vector<Bet>> bets(bool numbers = false) const;
  // One bet with its numbers (LedgerFault::no_such_bet when there is none).
  Result<Bet> bet(long long id) const;
  // Removes one bet and gives it back as it was.
  Result<Bet> remove_bet(long long id);
  // Settles every bet whose issue's draw is stored and that is not settled
  // against it yet; gives back those settled now.
  Result<std::vector<Bet>> settle();
  // The bets settled that the window has not told of yet, and marking them
  // told (the window says so once).
  Result<std::vector<Bet>> untold() const;
  Result<Done> mark_told(std::span<const long long> ids);

  // The vendor's daily recommendations (history/recommendations.h), kept
  // by day: each replaces the one of its day and lottery until that day's
  // draw is stored. Gives back how many were written.
  Result<int> keep_recommendations(std::span<const Recommendation> recommendations);
  // Those of `lottery`, by day.
  Result<std::vector<Recommendation>> recommendations(Lottery lottery) const;

  const std::filesystem::path& path() const { return path_; }

  // Why the store could only be opened for reading ("cannot write PATH:
  // ..." with its os_error, a StoreFault::storage problem); empty when it
  // can be written.
  const std::optional<Error>& read_only() const { return read_only_; }

  // The schema version this program writes (history/store_schema.h).
  static constexpr int kSchemaVersion = 3;

  using Handle = StoreConnection;  // the database connection (history/store_connection.h)

 private:
  HistoryStore(std::unique_ptr<Handle> h, std::filesystem::path path);
  std::unique_ptr<Handle> h_;
  std::filesystem::path path_;
  std::optional<Error> read_only_;
};

// Where the history lives: $NUMSIEVE_HISTORY_DB when set, otherwise
// $XDG_DATA_HOME/numsieve/history.db, with ~/.local/share standing in for an
// unset or relative XDG_DATA_HOME. Empty when neither that nor HOME is known.
std::filesystem::path default_store_path();

}  // namespace numsieve::history
