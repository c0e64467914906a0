// A published draw list as a whole, merged into a store that holds the
// player's own draws. Whatever the vendor sends, the player's draws are
// exactly as they were afterwards, nothing dated after tomorrow is stored,
// and the player is told in words without a control character.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/gbk.h"
#include "fuzz/fuzz_check.h"
#include "history/history_store.h"
#include "history/published_draws.h"

namespace {

namespace fs = std::filesystem;
using namespace numsieve;
using namespace numsieve::history;

const char* const kToday = "2026-01-10";

// The player's draws: without a date, with one, and the newest.
const std::vector<Draw> kPlayers = {
    {2026001, "", 123}, {2026002, "2026-01-02", 456}, {2026005, "2026-01-05", 789}};

std::string bytes_of(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void remove_store(const fs::path& path) {
  std::error_code ec;
  for (const char* suffix : {"", "-wal", "-shm", "-journal"})
    fs::remove(path.string() + suffix, ec);
}

// The store with the player's draws, made once; each input starts from a
// copy of its bytes.
const std::string& players_store() {
  static const std::string bytes = [] {
    const fs::path p =
        fs::temp_directory_path() / ("numsieve-fuzz-players-" + std::to_string(::getpid()) + ".db");
    remove_store(p);
    {
      auto store = HistoryStore::open(p);
      FUZZ_CHECK(store.ok());
      FUZZ_CHECK((*store)->merge(Lottery::fc3d, kPlayers).ok());
    }
    std::string b = bytes_of(p);
    remove_store(p);
    return b;
  }();
  return bytes;
}

void check_words(std::string_view words) {
  FUZZ_CHECK(is_valid_utf8(words));
  for (const char c : words) FUZZ_CHECK(!(static_cast<unsigned char>(c) < 0x20 || c == 0x7F));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fs::path path =
      fs::temp_directory_path() / ("numsieve-fuzz-list-" + std::to_string(::getpid()) + ".db");
  const std::string& base = players_store();
  remove_store(path);
  std::ofstream(path, std::ios::binary).write(base.data(), std::streamsize(base.size()));
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const ListRules rules = list_rules(kToday);
  for (const Lottery lottery : {Lottery::fc3d, Lottery::pl3}) {
    const auto merged = merge_published_list(path, lottery, bytes, rules);
    if (!merged) {
      FUZZ_CHECK(!merged.error().message.empty());
      check_words(merged.error().chinese());
      continue;
    }
    check_words(merged->summary);
    for (const ListDrawProblem& r : merged->refused) check_words(chinese(r));
  }
  auto store = HistoryStore::open(path);
  FUZZ_CHECK(store.ok());
  const auto stored = (*store)->last_stored(Lottery::fc3d, -1);
  FUZZ_CHECK(stored.ok());
  std::size_t players = 0;
  for (const StoredDraw& s : *stored) {
    FUZZ_CHECK(s.draw.date <= rules.tomorrow);
    if (s.origin == DrawOrigin::published) continue;
    // Every draw of the player's is there, exactly as it was.
    FUZZ_CHECK(players < kPlayers.size() && s.draw == kPlayers[players]);
    ++players;
  }
  FUZZ_CHECK(players == kPlayers.size());
  store = Error{};
  remove_store(path);
  return 0;
}
