#pragma once
// What the draw store holds, version by version, and the check that a file
// holds exactly that before anything in it is read. A file is used as a
// store only when its schema is the program's own: its tables with their
// columns, written as the program writes them, and nothing else (no view,
// trigger, index, virtual table or other table), because a view or trigger
// in a file the program did not write could run anything when read.
//
// Version 1: one table per lottery (issue, draw_date, number).
// Version 2: each draw also records where it came from (origin): the
// player's import, a draw typed in, the vendor's list (history/draw.h), or a
// list's draw the player removed, which a list never brings back.
// Version 3: each draw may keep its 试机号 (test_number, -1 for none); the
// player's bets (投注记录, history/ledger.h: the bets and their numbers) and
// the vendor's daily recommendations (history/recommendations.h) have
// tables of their own.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "history/draw.h"
#include "history/store_problem.h"

namespace numsieve::history {

inline constexpr int kStoreVersion = 3;

// The table of a lottery's draws.
const char* draws_table(Lottery l);

// The CREATE TABLE statement of `l`'s table at `version` (1 to 3) exactly
// as the file's schema keeps it; each version is the one before with its
// column added, as the step from it adds the column.
std::string table_sql(Lottery l, int version);

// The column that version 2 adds, as ALTER TABLE ... ADD COLUMN takes it.
inline constexpr std::string_view kOriginColumn = "origin INTEGER NOT NULL DEFAULT 1";
// The column that version 3 adds.
inline constexpr std::string_view kTestNumberColumn = "test_number INTEGER NOT NULL DEFAULT -1";

// The tables version 3 adds beside the draws: the bets, their numbers and
// the recommendations, and their CREATE TABLE statements.
inline constexpr const char* kBetsTable = "bets";
inline constexpr const char* kBetNumbersTable = "bet_numbers";
inline constexpr const char* kRecommendationsTable = "recommendations";
std::string bets_sql();
std::string bet_numbers_sql();
std::string recommendations_sql();

// One row of the file's sqlite_master.
struct SchemaEntry {
  std::string type;  // "table", "index", "view", "trigger"
  std::string name;
  std::string sql;
};

// Why a file whose schema is `entries` (and whose user_version is
// `version`, 0 for a new file) is not a store of this program; nullopt when
// it is. `columns_of` names the columns of one of the program's tables in
// their order (asked only for a plain table of that name). Names in the
// problem are shown as shown_value makes them.
std::optional<SchemaProblem> schema_problem(
    int version, const std::vector<SchemaEntry>& entries,
    const std::function<std::vector<std::string>(const std::string& table)>& columns_of);

}  // namespace numsieve::history
