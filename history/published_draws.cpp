/*
 * Takes the raw bytes of a published list through decoding, parsing, a check of its first line,
 * screening and the merge into the store. Screening starts from the newest issue stored, which is
 * read from the same store just before. A refused list ends the work before any merge, while a
 * refused draw is only set aside and named in the summary. The two merge entry points differ only
 * in who opens the store.
 */
#include "history/published_draws.h"

#include <algorithm>
#include <numeric>

#include "history/draw_date.h"
#include "history/draw_text.h"
#include "history/import_summary.h"
#include "history/text_join.h"

namespace numsieve::history {
namespace {

constexpr std::string_view kHeaderStart = "# numsieve draws ";
constexpr std::size_t kMostNamed = 3;  // refused draws named in the summary

// The first line, without its line break and the spaces after it.
std::string_view first_line(std::string_view text) {
  std::string_view line = text.substr(0, text.find('\n'));
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
    line.remove_suffix(1);
  return line;
}

Result<ParsedDraws> read_list(Lottery lottery, std::string_view bytes) {
  auto text = decode_draw_bytes(bytes);
  if (!text) {
    // Details that the decoder attached to its error are kept and only the fault is replaced; an
    // error of another kind starts from an empty problem.
    const auto* not_text = text.error().problem_as<HistoryProblem>();
    HistoryProblem p = not_text ? *not_text : HistoryProblem{};
    p.fault = HistoryFault::list_not_text;
    return history_error(std::move(p));
  }
  ParsedDraws parsed = parse_draw_text(*text);
  // Tested before the header, so a text with neither draws nor header is reported as having no
  // draws.
  if (parsed.draws.empty()) return history_error({HistoryFault::list_without_draws});
  const std::string_view line = first_line(*text);
  HistoryProblem p;
  p.lottery = lottery;
  if (!line.starts_with(kHeaderStart)) {
    p.fault = HistoryFault::list_without_header;
    return history_error(std::move(p));
  }
  // For "# numsieve draws 3d" this parses "3d". A name that is not a lottery counts as a missing
  // header.
  const auto named = parse_lottery(line.substr(kHeaderStart.size()));
  if (!named) {
    p.fault = HistoryFault::list_without_header;
    return history_error(std::move(p));
  }
  if (*named != lottery) {
    p.fault = HistoryFault::list_of_other_lottery;
    // The problem now carries both lotteries: the one expected and the one the list names.
    p.named = *named;
    return history_error(std::move(p));
  }
  return parsed;
}

// The issue expected after `issue`: the next one, or the first of the next
// year.
bool within_lead(long long newest, long long issue, int lead) {
  // With newest 2024100 and lead 3, issues up to 2024104 pass: 2024101 is expected, plus three.
  // Older issues pass as well.
  if (issue <= newest + 1 + lead) return true;
  // Issue numbers jump at the turn of the year. After 2024358, 2025001 to 2025004 pass with lead
  // 3, although they are far beyond 2024359.
  return issue / 1000 == newest / 1000 + 1 && issue % 1000 <= 1 + lead;
}

Result<PublishedMerge> merge_read_list(HistoryStore& store, Lottery lottery,
                                       const ParsedDraws& parsed, const ListRules& rules) {
  auto newest = store.last(lottery, 1);
  if (!newest) return newest.error();
  const ScreenedList screened = screen_list(
      parsed.draws, newest->empty() ? std::nullopt : std::optional<long long>(newest->back().issue),
      rules);
  auto merged = store.merge(lottery, screened.taken, DrawOrigin::published);
  if (!merged) return merged.error();
  PublishedMerge out{std::move(merged).value(), screened.refused, {}};
  out.summary = import_summary(lottery, parsed, out.merged, 0);
  // Only the first line is kept, so the refused draws can follow on the same line.
  if (const auto eol = out.summary.find('\n'); eol != std::string::npos) out.summary.resize(eol);
  if (!out.refused.empty()) {
    out.summary += join("；拒收 ", std::to_string(out.refused.size()), " 期：");
    // The count above covers every refused draw, but at most three are described: with five
    // refused, three are named and …… follows.
    for (std::size_t i = 0; i < out.refused.size() && i < kMostNamed; ++i)
      out.summary += join(i == 0 ? "" : "；", chinese(out.refused[i]));
    if (out.refused.size() > kMostNamed) out.summary += "……";
  }
  return out;
}

}  // namespace

std::optional<Lottery> published_list_lottery(std::string_view name) { return parse_lottery(name); }

std::string published_list_header(Lottery l) { return join(kHeaderStart, lottery_key(l)); }

ListRules list_rules(std::string_view today) {
  // The limit is the day after `today`, and screen_list refuses only later dates: on 2024-05-01 a
  // draw dated 2024-05-02 still passes.
  return {day_after(today.empty() ? local_today() : std::string(today)), 3};
}

ScreenedList screen_list(std::span<const Draw> draws, std::optional<long long> newest_stored,
                         const ListRules& rules) {
  // Walked in the order of the issues: each draw taken moves the newest on.
  std::vector<std::size_t> order(draws.size());
  std::iota(order.begin(), order.end(), std::size_t(0));
  // Order decides the result. With newest 2024100, lead 3 and a list of 2024108, 2024104, sorting
  // takes 2024104 first, which raises the limit to 2024108. In list order 2024108 would be
  // refused. Indices are sorted, not draws, so the marks in `taken` still point into the list.
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return draws[a].issue < draws[b].issue; });
  std::vector<bool> taken(draws.size(), false);
  ScreenedList out;
  std::optional<long long> newest = newest_stored;
  for (const std::size_t i : order) {
    const Draw& d = draws[i];
    ListDrawProblem p;
    p.draw = d;
    p.tomorrow = rules.tomorrow;
    p.lead = rules.lead;
    // Dates compare as text, which is calendar order for YYYY-MM-DD. A draw without a date skips
    // this test. A refused draw does not move `newest`.
    if (!d.date.empty() && d.date > rules.tomorrow) {
      p.fault = ListDrawFault::future_date;
      out.refused.push_back(std::move(p));
      continue;
    }
    // With nothing stored, the lowest issue not refused for its date is accepted whatever its
    // number, and becomes the base for the rest.
    if (newest && !within_lead(*newest, d.issue, rules.lead)) {
      p.fault = ListDrawFault::far_issue;
      p.next_expected = *newest + 1;
      out.refused.push_back(std::move(p));
      continue;
    }
    taken[i] = true;
    // The maximum keeps an older issue in the list from pulling the limit back.
    newest = std::max(newest.value_or(d.issue), d.issue);
  }
  for (std::size_t i = 0; i < draws.size(); ++i)
    if (taken[i]) out.taken.push_back(draws[i]);
  return out;
}

Result<PublishedMerge> merge_published_list(HistoryStore& store, Lottery lottery,
                                            std::string_view bytes, const ListRules& rules) {
  auto parsed = read_list(lottery, bytes);
  if (!parsed) return parsed.error();
  return merge_read_list(store, lottery, *parsed, rules);
}

Result<PublishedMerge> merge_published_list(const std::filesystem::path& path, Lottery lottery,
                                            std::string_view bytes, const ListRules& rules) {
  // Read first: a list that is refused does not even create the store.
  auto parsed = read_list(lottery, bytes);
  if (!parsed) return parsed.error();
  auto store = HistoryStore::open(path);
  if (!store) return store.error();
  return merge_read_list(**store, lottery, *parsed, rules);
}

}  // namespace numsieve::history
