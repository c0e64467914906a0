#include "history/published_draws.h"

#include "history/draw_text.h"
#include "history/history_problem.h"
#include "history/import_summary.h"

namespace numsieve::history {
namespace {

Result<ParsedDraws> read_list(std::string_view bytes) {
  auto text = decode_draw_bytes(bytes);
  if (!text) {
    const auto* not_text = text.error().problem_as<HistoryProblem>();
    HistoryProblem p = not_text ? *not_text : HistoryProblem{};
    p.fault = HistoryFault::list_not_text;
    return history_error(std::move(p));
  }
  ParsedDraws parsed = parse_draw_text(*text);
  if (parsed.draws.empty()) return history_error({HistoryFault::list_without_draws});
  return parsed;
}

Result<PublishedMerge> merge_read_list(HistoryStore& store, Lottery lottery,
                                       const ParsedDraws& parsed) {
  auto merged = store.merge(lottery, parsed.draws);
  if (!merged) return merged.error();
  PublishedMerge out{std::move(merged).value(), {}};
  out.summary = import_summary(lottery, parsed, out.merged, 0);
  if (const auto eol = out.summary.find('\n'); eol != std::string::npos) out.summary.resize(eol);
  return out;
}

}  // namespace

std::optional<Lottery> published_list_lottery(std::string_view name) { return parse_lottery(name); }

Result<PublishedMerge> merge_published_list(HistoryStore& store, Lottery lottery,
                                            std::string_view bytes) {
  auto parsed = read_list(bytes);
  if (!parsed) return parsed.error();
  return merge_read_list(store, lottery, *parsed);
}

Result<PublishedMerge> merge_published_list(const std::filesystem::path& path, Lottery lottery,
                                            std::string_view bytes) {
  // Read first: a list that is refused does not even create the store.
  auto parsed = read_list(bytes);
  if (!parsed) return parsed.error();
  auto store = HistoryStore::open(path);
  if (!store) return store.error();
  return merge_read_list(**store, lottery, *parsed);
}

}  // namespace numsieve::history
