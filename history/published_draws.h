#pragma once
// The vendor's published draw lists, merged into the store as they arrive
// (online/draw_lists.h fetches them). A list reads as a player's file of past
// draws does; it must hold at least one readable draw, or it is refused and
// the store is not touched. Draws merge by issue as every import does: a
// stored draw is never overwritten, a conflicting one is reported.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "common/result.h"
#include "history/draw.h"
#include "history/history_store.h"

namespace numsieve::history {

// The list names of online/draw_lists.h ("3d", "pl3") are the lotteries'
// command-line keys.
std::optional<Lottery> published_list_lottery(std::string_view name);

struct PublishedMerge {
  MergeReport merged;
  std::string summary;  // the import summary's first line, without its line break
};

// Decodes (UTF-8 or GBK), parses and merges `bytes` in one transaction.
Result<PublishedMerge> merge_published_list(HistoryStore& store, Lottery lottery,
                                            std::string_view bytes);

// The same on the store at `path` (opened for this merge only), for the
// daily check's worker.
Result<PublishedMerge> merge_published_list(const std::filesystem::path& path, Lottery lottery,
                                            std::string_view bytes);

}  // namespace numsieve::history
