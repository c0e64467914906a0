#pragma once
// The 投注记录 in the store's file (table bets, history/store_schema.h): the
// statements HistoryStore runs for its bets, every value read checked. For
// the store's own files in history/.

#include <filesystem>
#include <optional>
#include <vector>

#include "common/result.h"
#include "history/draw.h"
#include "history/ledger.h"
#include "history/store_connection.h"
#include "history/store_problem.h"

namespace numsieve::history {

// The bets (`numbers` false: without their numbers, `bets` telling how
// many), ordered by issue, lottery and id; only bet `id` when given.
Result<std::vector<Bet>> read_bets(StoreConnection& h, const std::filesystem::path& path,
                                   bool numbers, std::optional<long long> id = std::nullopt,
                                   bool untold_only = false);

// Inside a transaction the caller began: settles every bet of `lottery`
// whose issue's draw is stored and that is open, or was settled against
// another number (a draw corrected since). Gives back the ids settled.
Result<std::vector<long long>> settle_bets(StoreConnection& h, const std::filesystem::path& path,
                                           Lottery lottery);

// Inside a transaction: stores `bet` (its id is given here) and gives back the id.
Result<long long> insert_bet(StoreConnection& h, const std::filesystem::path& path, const Bet& bet);
// Inside a transaction.
Result<Done> delete_bet(StoreConnection& h, const std::filesystem::path& path, long long id);
Result<Done> mark_bet_told(StoreConnection& h, const std::filesystem::path& path, long long id);

// The first bet out of range, worded; nullopt when every one is in range.
// Only reads, as unfit_for_writing (store_rows.h) does for the draws.
std::optional<Error> unfit_bets(StoreConnection& h, const std::filesystem::path& path);

}  // namespace numsieve::history
