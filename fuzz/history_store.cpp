// The history store as a file: any bytes written where the store is and
// opened as one. Whatever the file holds (a database of another program, a
// view that never ends, a draw out of range, a damaged page), opening,
// reading, merging and removing either work on draws in range or fail with
// the store's own problem, in words without a control character; no input
// hangs (every statement runs under the store's time budget) or crashes.

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "history/draw_date.h"
#include "history/history_store.h"
#include "history/store_problem.h"

namespace {

namespace fs = std::filesystem;
using namespace numsieve;
using namespace numsieve::history;

void check_words(const Error& e) {
  FUZZ_CHECK(e.problem_as<StoreProblem>() != nullptr);
  for (const std::string& words : {e.message, e.chinese()})
    for (const char c : words) FUZZ_CHECK(!(static_cast<unsigned char>(c) < 0x20 || c == 0x7F));
}

template <typename T>
void check_draws(const Result<std::vector<T>>& r) {
  if (!r) {
    check_words(r.error());
    return;
  }
  for (const auto& item : *r) {
    const Draw* d;
    if constexpr (std::is_same_v<T, StoredDraw>)
      d = &item.draw;
    else
      d = &item;
    FUZZ_CHECK(d->issue >= 1);
    FUZZ_CHECK(d->number >= 0 && d->number <= 999);
    FUZZ_CHECK(d->date.empty() || is_draw_date(d->date));
  }
}

void remove_store(const fs::path& path) {
  std::error_code ec;
  for (const char* suffix : {"", "-wal", "-shm", "-journal"})
    fs::remove(path.string() + suffix, ec);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fs::path path =
      fs::temp_directory_path() / ("numsieve-fuzz-store-" + std::to_string(::getpid()) + ".db");
  remove_store(path);
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(data), std::streamsize(size));
  {
    // A short budget: a statement that runs long is what is looked for.
    auto store = HistoryStore::open(path, StoreOptions{std::chrono::milliseconds(200)});
    if (!store) {
      check_words(store.error());
    } else {
      HistoryStore& s = **store;
      for (const Lottery l : {Lottery::fc3d, Lottery::pl3}) {
        check_draws(s.last_stored(l, -1));
        check_draws(s.last(l, 5));
        check_draws(s.between(l, 1, 9999999));
        if (auto n = s.size(l); !n) check_words(n.error());
      }
      const std::vector<Draw> more = {{2026001, "2026-01-01", 123}, {2026002, "", 456}};
      if (auto merged = s.merge(Lottery::fc3d, more); !merged) check_words(merged.error());
      if (auto merged = s.merge(Lottery::pl3, more, DrawOrigin::published); !merged)
        check_words(merged.error());
      check_draws(s.remove(Lottery::fc3d, 2026002, 2026002));
      check_draws(s.last_stored(Lottery::fc3d, -1));
    }
  }
  remove_store(path);
  return 0;
}
