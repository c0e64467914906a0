#pragma once
// How numsieve-cli's commands open the history store. Only history import
// and ledger add may bring a store into being; a command that only reads refuses a path
// where there is none, so that a mistyped --db is an error and leaves
// nothing behind (no empty database, no folder).

#include <filesystem>
#include <memory>

#include "common/result.h"
#include "history/history_store.h"

namespace numsieve::cli {

enum class StoreUse {
  read,   // the store must exist (ErrorCode::not_found naming the path otherwise)
  write,  // created, with its folder, when missing
};

numsieve::Result<std::unique_ptr<history::HistoryStore>> open_store(
    const std::filesystem::path& path, StoreUse use);

}  // namespace numsieve::cli
