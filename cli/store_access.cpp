#include "cli/store_access.h"

#include <system_error>

namespace numsieve::cli {

numsieve::Result<std::unique_ptr<history::HistoryStore>> open_store(
    const std::filesystem::path& path, StoreUse use) {
  // Only a path that certainly names nothing is refused here (a link to
  // nothing counts: SQLite would create its target). Anything else, a
  // folder or a path that cannot be looked at, goes to the store, whose
  // errors say what is wrong with it. An empty path is the store's to word.
  if (use == StoreUse::read && !path.empty()) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    const bool nothing = status.type() == std::filesystem::file_type::not_found ||
                         ec == std::errc::no_such_file_or_directory ||
                         ec == std::errc::not_a_directory;
    if (nothing)
      return Error{ErrorCode::not_found,
                   path.string() +
                       ": no such history database (numsieve-cli history import FILE "
                       "--lottery 3d|pl3 creates it)"};
  }
  return history::HistoryStore::open(path);
}

}  // namespace numsieve::cli
