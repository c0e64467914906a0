#include "history/store_schema.h"

#include <algorithm>

#include "history/text_join.h"

namespace numsieve::history {
namespace {

// One table of a store: its name, its statement and its columns at a version.
struct TableAt {
  std::string name;
  std::string sql;
  std::vector<std::string> columns;
};

std::vector<std::string> draw_columns_at(int version) {
  std::vector<std::string> c = {"issue", "draw_date", "number"};
  if (version >= 2) c.push_back("origin");
  if (version >= 3) c.push_back("test_number");
  return c;
}

// The tables a store of `version` holds, in the order they are made.
std::vector<TableAt> tables_at(int version) {
  std::vector<TableAt> tables;
  if (version < 1) return tables;
  for (Lottery l : {Lottery::fc3d, Lottery::pl3})
    tables.push_back({draws_table(l), table_sql(l, version), draw_columns_at(version)});
  if (version >= 3) {
    tables.push_back({kBetsTable,
                      bets_sql(),
                      {"id", "lottery", "issue", "play", "multiple", "bets", "cost", "source",
                       "placed", "settled", "draw_number", "hits", "prize", "told"}});
    tables.push_back({kBetNumbersTable, bet_numbers_sql(), {"id", "numbers"}});
    tables.push_back({kRecommendationsTable,
                      recommendations_sql(),
                      {"id", "day", "lottery", "provider", "banker", "base"}});
  }
  return tables;
}

SchemaObject object_of(const SchemaEntry& e) {
  if (e.type == "view") return SchemaObject::view;
  if (e.type == "trigger") return SchemaObject::trigger;
  if (e.type == "index") return SchemaObject::index;
  return e.sql.starts_with("CREATE VIRTUAL TABLE") ? SchemaObject::virtual_table
                                                   : SchemaObject::table;
}

SchemaProblem problem(SchemaMismatch m, SchemaObject o, std::string_view name,
                      std::string_view column = {}) {
  return {m, o, shown_value(name), shown_value(column)};
}

}  // namespace

const char* draws_table(Lottery l) { return l == Lottery::fc3d ? "draws_3d" : "draws_pl3"; }

std::string table_sql(Lottery l, int version) {
  std::string sql = join("CREATE TABLE ", draws_table(l),
                         " (issue INTEGER PRIMARY KEY, draw_date TEXT NOT NULL DEFAULT '',"
                         " number INTEGER NOT NULL CHECK (number BETWEEN 0 AND 999)");
  if (version >= 2) sql += join(", ", kOriginColumn);
  if (version >= 3) sql += join(", ", kTestNumberColumn);
  return sql + ")";
}

// A bet: the lottery's key ("3d", "pl3"), the issue, the play as bought
// (history/ledger.h, 1..4), the 倍数, how many bets it holds and what they
// cost; where its numbers came from and when it was recorded; then the
// settlement: settled 1 once the draw was stored, the number it was
// settled against, the winning bets, the prize, and told 1 once the window
// has said so.
std::string bets_sql() {
  return join("CREATE TABLE ", kBetsTable,
              " (id INTEGER PRIMARY KEY, lottery TEXT NOT NULL, issue INTEGER NOT NULL,"
              " play INTEGER NOT NULL, multiple INTEGER NOT NULL,"
              " bets INTEGER NOT NULL, cost INTEGER NOT NULL, source TEXT NOT NULL DEFAULT '',"
              " placed TEXT NOT NULL DEFAULT '', settled INTEGER NOT NULL DEFAULT 0,"
              " draw_number INTEGER NOT NULL DEFAULT -1, hits INTEGER NOT NULL DEFAULT 0,"
              " prize INTEGER NOT NULL DEFAULT 0, told INTEGER NOT NULL DEFAULT 0)");
}

// A bet's numbers as bought (three digits each, one space between), under
// the bet's id. A table of their own: a settlement rewrites the bet's small
// row, never the 4,000 bytes of its numbers.
std::string bet_numbers_sql() {
  return join("CREATE TABLE ", kBetNumbersTable,
              " (id INTEGER PRIMARY KEY, numbers TEXT NOT NULL)");
}

// A day's recommendation of one lottery as the daily file gave it: the
// day ("YYYY-MM-DD"), the lottery's key, the provider named that day, the
// 胆 and the 大底 as written.
std::string recommendations_sql() {
  return join("CREATE TABLE ", kRecommendationsTable,
              " (id INTEGER PRIMARY KEY, day TEXT NOT NULL, lottery TEXT NOT NULL,"
              " provider TEXT NOT NULL DEFAULT '', banker TEXT NOT NULL DEFAULT '',"
              " base TEXT NOT NULL DEFAULT '')");
}

std::optional<SchemaProblem> schema_problem(
    int version, const std::vector<SchemaEntry>& entries,
    const std::function<std::vector<std::string>(const std::string& table)>& columns_of) {
  const std::vector<TableAt> expected = tables_at(version);
  std::vector<std::string> seen;
  for (const SchemaEntry& e : entries) {
    const SchemaObject object = object_of(e);
    const auto table = std::find_if(expected.begin(), expected.end(),
                                    [&](const TableAt& t) { return e.name == t.name; });
    // A new file holds nothing; a store, its plain tables.
    if (object != SchemaObject::table || table == expected.end() ||
        std::find(seen.begin(), seen.end(), e.name) != seen.end())
      return problem(SchemaMismatch::extra_object, object, e.name);
    seen.push_back(e.name);
    if (e.sql == table->sql) continue;
    const std::vector<std::string> found = columns_of(e.name);
    for (const std::string& c : found)
      if (std::find(table->columns.begin(), table->columns.end(), c) == table->columns.end())
        return problem(SchemaMismatch::extra_column, object, e.name, c);
    for (const std::string& c : table->columns)
      if (std::find(found.begin(), found.end(), c) == found.end())
        return problem(SchemaMismatch::missing_column, object, e.name, c);
    return problem(SchemaMismatch::other_definition, object, e.name);
  }
  for (const TableAt& t : expected)
    if (std::find(seen.begin(), seen.end(), t.name) == seen.end())
      return problem(SchemaMismatch::missing_table, SchemaObject::table, t.name);
  return std::nullopt;
}

}  // namespace numsieve::history
