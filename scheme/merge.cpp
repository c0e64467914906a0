/*
 * Collects numbers from several sources, counts how many sources hold each one and writes the
 * outcome as a Chinese report or as JSON. A source starts as a scheme with a panel state or as a
 * list whose numbers are filled at once; a scheme has none until run_sources runs it, so that must
 * come before merge_sources. Merging works on the values 000 to 999 with a counter and a bit mask
 * of sources for each. The resulting Merge refers to sources by index, so both writers need the
 * same sources in the same order.
 */
#include "scheme/merge.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <charconv>

#include <nlohmann/json.hpp>

#include "engine/digit_properties.h"
#include "engine/inputs.h"
#include "engine/run.h"
#include "panel/random_source.h"
#include "scheme/given_file.h"
#include "scheme/scheme.h"

namespace numsieve::scheme {
namespace {

Error bad(std::string message) { return Error{ErrorCode::input, std::move(message)}; }

// False for a list too, since it has no state; joining_problem therefore tests for a state before
// it compares kinds.
bool lists_group_numbers(const MergeSource& s) {
  if (!s.state) return false;
  using panel::NumberType;
  const NumberType t = s.state->type;
  return t == NumberType::group || t == NumberType::group6_group || t == NumberType::group3_group;
}

// A path ending in a separator has an empty file name, so the whole path stands in and the source
// still has a name.
std::string file_name(const std::filesystem::path& path) {
  std::string name = path.filename().string();
  return name.empty() ? path.string() : name;
}

// The whole text must be consumed: "2x", " 2", "+2" and a value too large for int give nullopt. A
// minus sign is accepted, so callers check the range themselves.
std::optional<int> whole_number(std::string_view s) {
  int v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

}  // namespace

Result<MergeSource> merge_source(const std::filesystem::path& path, GivenFile given) {
  MergeSource s;
  s.name = file_name(path);
  if (given.kind == GivenKind::scheme) {
    s.kind = MergeSource::Kind::scheme;
    s.state = std::move(given.state);
    return s;
  }
  if (given.kind != GivenKind::numbers) return given.error;
  s.kind = MergeSource::Kind::list;
  s.numbers.reserve(given.listed.numbers.size());
  for (int v : given.listed.numbers) s.numbers.push_back(engine::number_text(v));
  return s;
}

Result<MergeSource> load_source(const std::filesystem::path& path) {
  return merge_source(path, examine_given_file(path));
}

std::string english(const JoinProblem& p) {
  switch (p.kind) {
    case JoinProblem::Kind::too_many:
      return "at most " + std::to_string(kMaxMergeSources) + " sources can be merged";
    case JoinProblem::Kind::mixed_kinds:
      // With only two kinds, one flag words both halves: the other source is of the opposite kind.
      return p.source + " lists " + (p.source_group ? "group" : "straight") + " numbers, " +
             p.other + " " + (p.source_group ? "straight" : "group") +
             " numbers: merge schemes of one kind (直选 or 组选)";
  }
  return {};
}

std::string chinese(const JoinProblem& p) {
  switch (p.kind) {
    case JoinProblem::Kind::too_many:
      return "最多合并 " + std::to_string(kMaxMergeSources) + " 个方案或号码文件。";
    case JoinProblem::Kind::mixed_kinds:
      return "“" + p.source + "”选的是" + (p.source_group ? "组选" : "直选") + "号码，“" + p.other +
             "”选的是" + (p.source_group ? "直选" : "组选") +
             "号码：只能合并同一类（直选或组选）的方案。";
  }
  return {};
}

std::optional<JoinProblem> joining_problem(std::span<const MergeSource> sources,
                                           const MergeSource& source) {
  // `sources` does not yet include the newcomer, so with 31 present the 32nd still joins and the
  // next is refused.
  if (sources.size() >= kMaxMergeSources) return JoinProblem{JoinProblem::Kind::too_many};
  // A list carries no panel type to compare, so it may join schemes of either kind.
  if (!source.state) return std::nullopt;
  for (const MergeSource& s : sources)
    if (s.state && lists_group_numbers(s) != lists_group_numbers(source))
      return JoinProblem{JoinProblem::Kind::mixed_kinds, source.name, s.name,
                         lists_group_numbers(source)};
  return std::nullopt;
}

// Replaces the numbers of each scheme with a fresh run and leaves lists as they were loaded. An
// empty `base` text still counts as given and overrides the scheme's own.
void run_sources(std::span<MergeSource> sources, std::uint32_t seed,
                 const std::optional<std::string>& base) {
  // The generator serves only the 条件随机 cut: it is seeded afresh for each
  // scheme that cuts, so each sees the same draws.
  panel::RandomSource random;
  for (MergeSource& s : sources) {
    if (!s.state) continue;
    if (s.state->random_pick) random.seed(seed);
    if (base && s.state->method == panel::Method::base_set) {
      // The common text goes into a copy, so the source keeps its own base and a later run without
      // `base` uses that again.
      panel::PanelState state = *s.state;
      state.base = *base;
      s.numbers = engine::run_selection(state, random).result_list;
    } else {
      s.numbers = engine::run_selection(*s.state, random).result_list;
    }
  }
}

Result<AgreeRange> parse_agree(std::string_view text, std::size_t sources) {
  const int n = int(sources);
  if (text.empty()) return AgreeRange{n, n};
  const auto dash = text.find('-');
  // Without a dash, find gives npos and substr takes the whole text. With three sources "2"
  // becomes 2..3 and "1-2" becomes 1..2, while "-2" has an empty first half and is refused below.
  const auto a = whole_number(text.substr(0, dash));
  const auto b =
      dash == std::string_view::npos ? std::optional<int>(n) : whole_number(text.substr(dash + 1));
  if (!a || !b)
    return bad("--agree: \"" + std::string(text) + "\" is not a count or range (e.g. 2 or 2-3)");
  // One comparison chain keeps 1 <= a <= b <= n; "3-2" fails on the order, "2-4" with three
  // sources on the upper end.
  if (*a < 1 || *b > n || *a > *b)
    return bad("--agree: " + std::string(text) + " is out of range 1.." + std::to_string(n) +
               " (the number of sources, smallest first)");
  return AgreeRange{*a, *b};
}

// Three sources holding {123, 234}, {123, 234} and {123, 567} with range 2..3: 123 gets count 3
// and mask 111, 234 gets count 2 and mask 011, 567 gets count 1 and is dropped. The result is 123
// with nothing missing, then 234 missing source index 2.
Merge merge_sources(std::span<const MergeSource> sources, AgreeRange range) {
  std::array<std::uint8_t, 1000> agreed{};
  std::array<std::uint32_t, 1000> chosen_by{};  // bit i: source i selected it
  // Sources beyond kMaxMergeSources (which joining_problem refuses) are
  // not counted.
  sources = sources.first(std::min(sources.size(), kMaxMergeSources));
  for (std::size_t i = 0; i < sources.size(); ++i)
    for (const std::string& n : sources[i].numbers) {
      // Numbers are three digits, as a run or a list gives them.
      if (n.size() != 3) continue;
      const int v = (n[0] - '0') * 100 + (n[1] - '0') * 10 + (n[2] - '0');
      // The range test guards the array index; the mask test makes a number repeated within one
      // source count once.
      if (v < 0 || v > 999 || (chosen_by[std::size_t(v)] >> i & 1u)) continue;
      chosen_by[std::size_t(v)] |= std::uint32_t{1} << i;
      ++agreed[std::size_t(v)];
    }
  Merge m;
  m.range = range;
  // By count, most first; ascending within a count.
  std::array<std::vector<std::uint16_t>, kMaxMergeSources + 1> by_count;
  for (std::size_t v = 0; v < 1000; ++v)
    if (agreed[v] >= range.min && agreed[v] <= range.max && agreed[v] > 0)
      by_count[agreed[v]].push_back(std::uint16_t(v));
  // Clamping the start keeps the index inside by_count when range.max is larger, and stopping at 1
  // means a number nobody selected is not listed even if range.min is 0.
  for (int count = std::min(range.max, int(kMaxMergeSources)); count >= range.min && count >= 1;
       --count)
    for (std::uint16_t v : by_count[std::size_t(count)]) {
      MergedNumber n{engine::number_text(v), count, {}};
      n.missing.reserve(sources.size() - std::size_t(count));
      for (std::size_t i = 0; i < sources.size(); ++i)
        if (!(chosen_by[v] >> i & 1u)) n.missing.push_back(i);
      m.numbers.push_back(std::move(n));
    }
  return m;
}

std::string merge_report(std::span<const MergeSource> sources, const Merge& merge) {
  const std::size_t total = sources.size();
  std::string out;
  // Only an estimate to save reallocations; the string grows past it when names are long.
  out.reserve(1024 + merge.numbers.size() * (8 + 4 * total));
  out += "多方案合并：" + std::to_string(total) + "个方案，保留被";
  out += merge.range.min == merge.range.max
             ? std::to_string(merge.range.min)
             : std::to_string(merge.range.min) + "～" + std::to_string(merge.range.max);
  out += "个方案选中的号码\r\n";
  for (std::size_t i = 0; i < total; ++i) {
    out += "方案" + std::to_string(i + 1) + "：" + sources[i].name;
    if (sources[i].kind == MergeSource::Kind::list) out += "（号码文件）";
    // This is the length of the source's list, so repeats count here although merge_sources counts
    // them once.
    out += "    共有" + std::to_string(sources[i].numbers.size()) + "注\r\n";
  }
  out += "符合条件的号码    共有" + std::to_string(merge.numbers.size()) + "注\r\n";
  if (merge.numbers.empty()) {
    out += "没有号码被这么多方案同时选中。\r\n";
    return out;
  }
  // No count is negative, so the first number always opens a group, without a line break before
  // it.
  int current = -1;
  for (const MergedNumber& n : merge.numbers) {
    // Relies on merge.numbers being ordered by count; otherwise a group's heading would appear
    // more than once.
    if (n.agreed != current) {
      if (current >= 0) out += "\r\n";
      current = n.agreed;
      out += std::to_string(n.agreed) +
             (std::size_t(n.agreed) == total ? " 个方案都选中：" : " 个方案选中：");
    }
    out += n.number;
    out += ' ';
  }
  out += "\r\n";
  // Set at the first number with a missing source, so the section heading appears once, or not at
  // all when all sources agree on every kept number.
  bool heading = false;
  for (const MergedNumber& n : merge.numbers) {
    if (n.missing.empty()) continue;
    if (!heading) out += "\r\n未选明细：\r\n";
    heading = true;
    out += n.number;
    out += " 未选：";
    for (std::size_t k = 0; k < n.missing.size(); ++k) {
      if (k > 0) out += ' ';
      out += sources[n.missing[k]].name;
    }
    out += "\r\n";
  }
  return out;
}

std::string merge_json(std::span<const MergeSource> sources, const Merge& merge) {
  // The ordered variant writes keys in insertion order; plain json would sort them.
  nlohmann::ordered_json doc;
  doc["sources"] = nlohmann::ordered_json::array();
  for (const MergeSource& s : sources)
    doc["sources"].push_back({{"name", s.name},
                              {"kind", s.kind == MergeSource::Kind::list ? "list" : "scheme"},
                              {"count", s.numbers.size()}});
  doc["agree"] = {{"min", merge.range.min}, {"max", merge.range.max}};
  doc["count"] = merge.numbers.size();
  doc["numbers"] = nlohmann::ordered_json::array();
  for (const MergedNumber& n : merge.numbers) {
    nlohmann::ordered_json missing = nlohmann::ordered_json::array();
    for (std::size_t i : n.missing) missing.push_back(sources[i].name);
    doc["numbers"].push_back({{"number", n.number}, {"agreed", n.agreed}, {"missing", missing}});
  }
  // The replace handler writes invalid UTF-8, for instance in a file name, as U+FFFD where the
  // default would throw; Chinese text stays unescaped.
  return doc.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

}  // namespace numsieve::scheme
