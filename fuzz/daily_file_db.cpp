// The daily file as a database: whatever a server or a stored file holds is
// read within its bounds or refused, never run for ever and never a fault.
// The input is taken twice: as the enciphered file itself (as it arrives),
// and as a plain SQLite database enciphered here with the key (so that
// views, triggers, other tables and odd columns reach the reader's checks).

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/sqlcipher_library.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/scratch_folder.h"
#include "online/daily_file.h"

namespace {

namespace fs = std::filesystem;
using namespace numsieve;
using namespace numsieve::online;

constexpr const char* kPassword = "fuzz-key-22-characters";

fs::path scratch(const char* name) {
  // A folder of the run's own, removed when the program ends.
  static const numsieve::fuzz::ScratchFolder folder("numsieve-fuzz-daynews-");
  return folder.dir / name;
}

// The export runs under a budget too: a hostile plain database must not hold
// the target up either.
int stop_export(void* deadline) {
  return std::chrono::steady_clock::now() >
                 *static_cast<std::chrono::steady_clock::time_point*>(deadline)
             ? 1
             : 0;
}

// `plain` enciphered with kPassword into `out`; false when it is no database.
bool encipher(const fs::path& plain, const fs::path& out) {
  fs::remove(out);
  sqlite3* db = nullptr;
  if (sqlcipher().open_v2(plain.string().c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                          nullptr) != SQLITE_OK) {
    if (db) sqlcipher().close(db);
    return false;
  }
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  sqlcipher().progress_handler(db, 1000, &stop_export, &deadline);
  const std::string sql = "ATTACH DATABASE '" + out.string() + "' AS e KEY '" + kPassword +
                          "'; SELECT sqlcipher_export('e'); DETACH DATABASE e;";
  const bool ok = sqlcipher().exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlcipher().close(db);
  return ok;
}

void read_within_bounds(const fs::path& file) {
  const auto t0 = std::chrono::steady_clock::now();
  const Result<DailyRecord> read = read_daily_file(file, kPassword);
  // The budget, and the time to refuse, with room for a slow machine.
  FUZZ_CHECK(std::chrono::steady_clock::now() - t0 < kDailyReadBudget + std::chrono::seconds(3));
  if (read.ok()) {
    for (const auto& [name, value] : *read) {
      bool known = false;
      for (const char* f : daily_field_names()) known = known || name == f;
      FUZZ_CHECK(known);
    }
  } else {
    FUZZ_CHECK(!read.error().message.empty());
    FUZZ_CHECK(!read.error().chinese().empty());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!load_sqlcipher().empty()) return 0;
  const fs::path raw = scratch("daynews.dat");
  {
    std::ofstream out(raw, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  read_within_bounds(raw);
  const fs::path keyed = scratch("keyed.dat");
  if (encipher(raw, keyed)) read_within_bounds(keyed);
  return 0;
}
