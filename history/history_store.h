#pragma once
// The draw history on disk: a SQLite database (opened through the SQLCipher
// library the program links, as a plain database without a key), one table
// per lottery, created and migrated by the program (PRAGMA user_version).
//
// Draws are merged by issue number: a new issue is added; an issue already
// stored with the same number is left as it is (its date is filled in when
// the stored draw had none); an issue stored with another number is a
// conflict, reported and never overwritten.

#include <cerrno>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/os_errors.h"

#include "common/result.h"
#include "history/draw.h"

namespace numsieve::history {

struct Conflict {
  long long issue = 0;
  int stored = 0;    // the number kept
  int imported = 0;  // the number refused
};

struct MergeReport {
  int added = 0;
  int unchanged = 0;  // already stored with the same number
  std::vector<Conflict> conflicts;
};

// Failures of the store are values in the writers' words: "cannot open
// PATH: ...", "cannot read PATH: ...", "cannot write PATH: ..." with
// Error::os_error saying why as a system error number (ENOSPC a full disk,
// EROFS a read-only one, EACCES no permission, EBUSY another program holding
// the store, EIO the device), so that a window can say it in the player's
// words. A damaged store is kDamagedStore; the message says how to recover
// and the program never removes or rewrites the file itself.
inline constexpr int kDamagedStore = kDamagedFileError;

class HistoryStore {
 public:
  // Opens (creating it and its folder when missing) the database at `path`.
  // ErrorCode::io names the path; a file that is not a database of this
  // program (or of a newer version) is ErrorCode::input.
  //
  // A store that exists but cannot be opened for writing (a read-only disk
  // or folder, no permission, a full disk on which the journal cannot be
  // made) is opened for reading only: read_only() then holds why, and merge
  // fails with that reason while last and size work.
  static Result<std::unique_ptr<HistoryStore>> open(const std::filesystem::path& path);
  ~HistoryStore();
  HistoryStore(const HistoryStore&) = delete;
  HistoryStore& operator=(const HistoryStore&) = delete;

  // Merges the draws in one transaction (nothing is written on failure).
  // Draws repeated inside `draws` count as one; a repeat with another number
  // is a conflict against the first. The store is checked first: a damaged
  // one is refused (kDamagedStore) before anything is written to it.
  Result<MergeReport> merge(Lottery lottery, std::span<const Draw> draws);

  // The last `count` draws by issue number (all when count < 0), oldest first.
  Result<std::vector<Draw>> last(Lottery lottery, int count) const;

  // Number of stored draws.
  Result<int> size(Lottery lottery) const;

  const std::filesystem::path& path() const { return path_; }

  // Why the store could only be opened for reading ("cannot write PATH:
  // ..." with its os_error); empty when it can be written.
  const std::optional<Error>& read_only() const { return read_only_; }

  // The schema version this program writes.
  static constexpr int kSchemaVersion = 1;

  struct Handle;  // the database connection, known to history_store.cpp only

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
