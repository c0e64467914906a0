/*
 * Builds the report text by appending to one string, from the exclusion header down to the listing
 * and its reasons. The table of rows fixes the order of the condition lines, and a row adds
 * nothing unless its group is partly checked. The panel state decides which optional parts appear
 * and whether the listing is flat or split into classes. An empty result bypasses all of this and
 * gives a fixed text. The count line, the class headings and the reasons heading are also search
 * marks for the code that reads numbers back out of a report, so their wording and line breaks
 * must change together with that code.
 */
#include "results/report.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <vector>

#include "engine/run.h"
#include "results/listing_keys.h"
#include "results/tolerance_text.h"

namespace numsieve::results {
namespace {

using panel::GroupId;

// Report lines, in report order (not tag order: 胆码 comes before 废码,
// 除三余比 right after 除三余, ...). The condition-frame lines always show;
// the 金选 lines only while 启用金选 is on. 组三特征 sits on the condition
// frame but is reported with the 金选 lines.
constexpr ReportRow kRows[] = {
    {GroupId::hundreds, ReportSection::conditions},
    {GroupId::tens, ReportSection::conditions},
    {GroupId::units, ReportSection::conditions},
    {GroupId::banker, ReportSection::conditions},
    {GroupId::dead, ReportSection::conditions},
    {GroupId::sum_tail, ReportSection::conditions},
    {GroupId::span, ReportSection::conditions},
    {GroupId::digit_sum, ReportSection::conditions},
    {GroupId::mod3_pattern, ReportSection::conditions},
    {GroupId::mod3_ratio, ReportSection::conditions},
    {GroupId::size_pattern, ReportSection::conditions},
    {GroupId::size_ratio, ReportSection::conditions},
    {GroupId::parity_pattern, ReportSection::conditions},
    {GroupId::big_small_pattern, ReportSection::conditions},
    {GroupId::prime_pattern, ReportSection::conditions},
    {GroupId::parity_ratio, ReportSection::conditions},
    {GroupId::big_small_ratio, ReportSection::conditions},
    {GroupId::prime_ratio, ReportSection::conditions},
    {GroupId::consecutive, ReportSection::conditions},
    {GroupId::pair, ReportSection::conditions},
    {GroupId::trio_pair, ReportSection::conditions},
    {GroupId::trio_single, ReportSection::conditions},
    {GroupId::sum_tail_bs, ReportSection::gold},
    {GroupId::sum_tail_sg, ReportSection::gold},
    {GroupId::sum_tail_bg, ReportSection::gold},
    {GroupId::diff_bs, ReportSection::gold},
    {GroupId::diff_sg, ReportSection::gold},
    {GroupId::diff_bg, ReportSection::gold},
    {GroupId::spread, ReportSection::gold},
    {GroupId::sum_bs, ReportSection::gold},
    {GroupId::sum_sg, ReportSection::gold},
    {GroupId::sum_bg, ReportSection::gold},
    {GroupId::rank_six, ReportSection::gold},
    {GroupId::rank_trio, ReportSection::gold},
    {GroupId::consecutive_position, ReportSection::gold},
    {GroupId::consecutive_parity, ReportSection::gold},
    {GroupId::consecutive_order, ReportSection::gold},
    {GroupId::any_sum_tail, ReportSection::gold},
    {GroupId::any_diff, ReportSection::gold},
    {GroupId::any_sum, ReportSection::gold},
    {GroupId::trio_feature, ReportSection::gold},
    {GroupId::repeat, ReportSection::history},
    {GroupId::repeat_position, ReportSection::history},
    {GroupId::neighbour, ReportSection::history},
    {GroupId::diagonal, ReportSection::history},
    {GroupId::sum_trend, ReportSection::history},
    {GroupId::span_trend, ReportSection::history},
    {GroupId::sum_omission, ReportSection::history},
    {GroupId::sum_tail_omission, ReportSection::history},
    {GroupId::span_omission, ReportSection::history},
    {GroupId::heat_ratio, ReportSection::history},
    {GroupId::recent_direct, ReportSection::history},
    {GroupId::recent_group, ReportSection::history},
};

// Indexed by the numeric value of panel::NumberType, so the order here must follow the
// enumerators.
constexpr std::array<std::string_view, 6> kTypeWords = {"直选", "直选组六", "直选组三",
                                                        "组选", "组六组选", "组三组选"};

void append_int(std::string& out, std::size_t n) {
  // A 64-bit value has at most 20 decimal digits, so 24 bytes are enough and the conversion cannot
  // fail.
  char buf[24];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, n);
  (void)ec;
  out.append(buf, end);
}

// The label of a group's line: "包含" or "排除" before it for a row with a
// 包含 box, as the box says.
std::string line_label(const panel::PanelState& state, const panel::ConditionGroup& g) {
  std::string label;
  if (g.include_box) label = state.is_included(*g.include_box) ? "包含" : "排除";
  label += g.report_label;
  return label;
}

// Appends the summary of a group to `out` (nothing when the group has no
// checked tag or is fully checked).
void append_summary(std::string& out, const panel::PanelState& state,
                    const panel::ConditionGroup& g, std::string_view label) {
  // Remembered so that a group found to be fully checked can be cut off again without touching the
  // lines before it.
  const std::size_t start = out.size();
  int checked = 0;
  for (int t = g.first; t <= g.last; ++t) {
    if (!state.is_checked(t)) continue;
    // The label waits for the first checked tag, so an unchecked group leaves the string as it
    // was.
    if (checked == 0) out += label;
    ++checked;
    out += panel::caption_of_tag(t);
    out += ' ';
  }
  if (checked == 0) return;
  // Full checking is known only after the loop, when the label and captions are already in the
  // string; shrinking to the old length removes them.
  if (checked == g.count()) {
    out.resize(start);
    return;
  }
  out += "\r\n";
}

// The box texts are copied as they stand and may themselves contain words of the count line. That
// is why readers of a report look for the last count line at the start of a line, which comes
// below this header.
void append_exclusion_header(std::string& out, const panel::PanelState& state) {
  if (!state.exclude) return;
  constexpr std::string_view bare = "排除复式： ";
  std::string header(bare);
  for (const auto& box : state.compound) {
    if (box.empty()) continue;
    header += box;
    header += "  ";
  }
  if (!state.single.empty()) {
    header += "\r\n排除单式号码：";
    header += state.single;
    header += "  ";
  }
  // Nothing was added to the bare label, so the boxes are all empty and no header is written. With
  // just the single box filled, the bare label still forms the first line.
  if (header.size() == bare.size()) return;
  out += header;
  out += "\r\n";
}

// The classes of a classified listing: one heading per non-empty class, keys
// in ascending order, numbers in result_list order within a class.
void append_classified(std::string& out, std::span<const std::string> list,
                       panel::Classification c) {
  const ListingKeys keys = listing_keys(c);
  // A stable counting sort by class: one pass to classify, one to place each
  // number in its class, one to write.
  std::vector<std::uint8_t> class_of(list.size());
  // Counts go in one slot late, at k + 1, so that the running sum turns start[k] into the first
  // position of class k and start[k + 1] into its end. Class sizes 2, 0, 3 give 0, 2, 2, 5.
  std::array<std::size_t, kMaxListingClasses + 1> start{};
  for (std::size_t i = 0; i < list.size(); ++i) {
    const int k = keys.class_of(list[i]);
    class_of[i] = static_cast<std::uint8_t>(k);
    ++start[static_cast<std::size_t>(k) + 1];
  }
  for (std::size_t k = 1; k <= kMaxListingClasses; ++k) start[k] += start[k - 1];
  std::vector<const std::string*> sorted(list.size());
  std::array<std::size_t, kMaxListingClasses> next{};
  // The placing pass advances a copy, because the writing loop still needs the original bounds.
  std::copy_n(start.begin(), kMaxListingClasses, next.begin());
  // Going through the list in order keeps that order within a class. The pointers refer to the
  // caller's strings, so no text is copied.
  for (std::size_t i = 0; i < list.size(); ++i) sorted[next[class_of[i]]++] = &list[i];

  for (std::size_t k = 0; k < keys.count; ++k) {
    const std::size_t size = start[k + 1] - start[k];
    if (size == 0) continue;
    out += "\r\n";
    out += keys.prefix;
    out += keys.names[k];
    out += "的有";
    append_int(out, size);
    // A heading needs a line of its own: kept_listing drops whole lines that contain "注", and
    // numbers sharing the line would be lost with it.
    out += "注\r\n";
    for (std::size_t i = start[k]; i < start[k + 1]; ++i) {
      out += *sorted[i];
      out += ' ';
    }
    out += "\r\n";
  }
}

// The reasons of a report with 容错 (see report.h).
void append_reasons(std::string& out, const panel::PanelState& state,
                    std::span<const std::string> list, std::span<const std::uint64_t> failed) {
  // Masks pair with numbers by index, so a list of another length cannot be used. Emptied, it
  // gives counts of 0 and no lines for single numbers.
  if (failed.size() != list.size()) failed = {};
  // A regular listing ends in a space and a classified one in a line break. Closing the open line
  // first gives one blank line in both cases and puts the heading at a line start, where
  // kept_listing looks for it.
  if (!out.ends_with("\n")) out += "\r\n";
  out += "\r\n";
  out += kReasonsHeading;
  out += "\r\n";
  if (!state.tolerance_sets.empty()) {
    out += tolerance_set_reasons(state, list, failed);
    return;
  }
  const std::vector<GroupId> groups = engine::tolerance_groups(state);
  for (GroupId g : groups) {
    // Each group owns the bit at its index in the 64-bit mask, so an index must stay below 64. A
    // number that failed two groups is counted under both, and the counts may add up to more than
    // the numbers listed.
    const std::uint64_t bit = std::uint64_t{1} << panel::index_of(g);
    const auto n = std::count_if(failed.begin(), failed.end(),
                                 [&](std::uint64_t f) { return (f & bit) != 0; });
    out += panel::group(g).name;
    out += "：";
    append_int(out, std::size_t(n));
    out += "注不符合\r\n";
  }
  for (std::size_t i = 0; i < failed.size(); ++i) {
    // Numbers that met every tested condition get no line here.
    if (failed[i] == 0) continue;
    out += list[i];
    for (GroupId g : groups) {
      if (!(failed[i] & (std::uint64_t{1} << panel::index_of(g)))) continue;
      out += " ×";
      out += panel::group(g).name;
    }
    out += "\r\n";
  }
}

}  // namespace

std::string_view type_word(panel::NumberType type) {
  return kTypeWords[static_cast<std::size_t>(type)];
}

std::span<const ReportRow> report_rows() { return kRows; }

std::string summary_line(const panel::PanelState& state, GroupId id) {
  const panel::ConditionGroup& g = panel::group(id);
  std::string out;
  append_summary(out, state, g, line_label(state, g));
  return out;
}

std::string gold_summary_line(const panel::PanelState& state, GroupId id) {
  std::string out;
  if (state.gold) out = summary_line(state, id);
  return out;
}

std::string history_anchor_line(const panel::PanelState& state) {
  // Both tests are needed: an anchor alone does not affect the result, and without one there is no
  // draw to name.
  if (!state.anchor.set() || !state.has_history_conditions()) return {};
  std::string out = "历史条件依据：";
  out += panel::anchor_lottery_name(state.anchor.lottery);
  out += "第";
  out += std::to_string(state.anchor.issue);
  out += "期及以前的开奖\r\n";
  return out;
}

std::string show_report(const panel::PanelState& state, std::span<const std::string> result_list) {
  return show_report(state, result_list, {});
}

std::string show_report(const panel::PanelState& state, std::span<const std::string> result_list,
                        std::span<const std::uint64_t> failed) {
  // Returns before any header or condition line is written, so an empty result never shows them,
  // nor any reasons.
  if (result_list.empty()) return std::string(kEmptyReport);
  const bool tolerant = state.tolerant();

  std::string out;
  // Numbers take 4 bytes each; class headings and condition lines rarely
  // exceed a few kilobytes.
  out.reserve(result_list.size() * 4 + 4096);

  append_exclusion_header(out, state);
  for (const ReportRow& row : kRows) {
    // Just the gold rows need a switch test; history rows with nothing checked already come out
    // empty.
    if (row.section == ReportSection::gold && !state.gold) continue;
    const panel::ConditionGroup& g = panel::group(row.group);
    append_summary(out, state, g, line_label(state, g));
  }
  out += history_anchor_line(state);

  // Tolerance sets take precedence: when there are any, the single tolerance number is not shown.
  if (!state.tolerance_sets.empty()) {
    out += tolerance_set_lines(state);
  } else if (tolerant) {
    out += "容错：允许每注不符合";
    append_int(out, std::size_t(state.tolerance));
    out += "个条件\r\n";
  }

  // Must begin a line, so what is appended above has to end in a line break. The type word after
  // the opening words also keeps this line apart from a merge report's count line, which
  // listed_numbers recognises by "号码" in that place.
  out += "符合条件的";
  out += type_word(state.type);
  out += "号    共有";
  append_int(out, result_list.size());
  out += "注\r\n";

  // The flat listing is one line with a space after each number and no line break at its end.
  if (state.classification == panel::Classification::regular) {
    for (const auto& n : result_list) {
      out += n;
      out += ' ';
    }
  } else {
    append_classified(out, result_list, state.classification);
  }
  if (tolerant) append_reasons(out, state, result_list, failed);
  return out;
}

}  // namespace numsieve::results
