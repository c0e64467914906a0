#include "history/store_schema.h"

#include <algorithm>

#include "history/text_join.h"

namespace numsieve::history {
namespace {

constexpr Lottery kLotteries[] = {Lottery::fc3d, Lottery::pl3};

std::vector<std::string> columns_at(int version) {
  std::vector<std::string> c = {"issue", "draw_date", "number"};
  if (version >= 2) c.push_back("origin");
  return c;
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
  return sql + ")";
}

std::optional<SchemaProblem> schema_problem(
    int version, const std::vector<SchemaEntry>& entries,
    const std::function<std::vector<std::string>(const std::string& table)>& columns_of) {
  std::vector<Lottery> seen;
  for (const SchemaEntry& e : entries) {
    const SchemaObject object = object_of(e);
    const auto* lottery = std::find_if(std::begin(kLotteries), std::end(kLotteries),
                                       [&](Lottery l) { return e.name == draws_table(l); });
    // A new file holds nothing; a store, its two plain tables.
    if (version < 1 || object != SchemaObject::table || lottery == std::end(kLotteries) ||
        std::find(seen.begin(), seen.end(), *lottery) != seen.end())
      return problem(SchemaMismatch::extra_object, object, e.name);
    seen.push_back(*lottery);
    if (e.sql == table_sql(*lottery, version)) continue;
    const std::vector<std::string> expected = columns_at(version);
    const std::vector<std::string> found = columns_of(e.name);
    for (const std::string& c : found)
      if (std::find(expected.begin(), expected.end(), c) == expected.end())
        return problem(SchemaMismatch::extra_column, object, e.name, c);
    for (const std::string& c : expected)
      if (std::find(found.begin(), found.end(), c) == found.end())
        return problem(SchemaMismatch::missing_column, object, e.name, c);
    return problem(SchemaMismatch::other_definition, object, e.name);
  }
  if (version >= 1)
    for (Lottery l : kLotteries)
      if (std::find(seen.begin(), seen.end(), l) == seen.end())
        return problem(SchemaMismatch::missing_table, SchemaObject::table, draws_table(l));
  return std::nullopt;
}

}  // namespace numsieve::history
