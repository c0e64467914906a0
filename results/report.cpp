#include "results/report.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <vector>

#include "results/listing_keys.h"

namespace numsieve::results {
namespace {

struct SummaryRow {
  std::string_view label;
  int first;
  int last;
};

// Condition-frame lines in report order (not tag order: 胆码 comes before
// 废码, 除三余比 right after 除三余, ...).
constexpr std::array<SummaryRow, 22> kConditionLines = {{
    {"百位：", 1, 10},
    {"十位：", 11, 20},
    {"个位：", 21, 30},
    {"胆码：", 250, 259},
    {"废码：", 240, 249},
    {"和尾：", 31, 40},
    {"跨度：", 41, 50},
    {"和值：", 51, 78},
    {"除三余：", 79, 105},
    {"除三余比：", 167, 176},
    {"大中小：", 106, 132},
    {"大中小比：", 157, 166},
    {"奇偶形态：", 133, 140},
    {"大小形态：", 141, 148},
    {"质合形态：", 149, 156},
    {"奇偶比：", 228, 231},
    {"大小比：", 232, 235},
    {"质合比：", 236, 239},
    {"连号：", 222, 224},
    {"排除二码：", 177, 221},
    {"排除组三对码：", 260, 269},
    {"排除组三单码：", 270, 279},
}};

// 金选 panel lines in report order; 组三特征 sits on the condition frame but
// belongs to the high tag range and is reported with these.
constexpr std::array<SummaryRow, 19> kGoldLines = {{
    {"百十合：", 339, 348},
    {"十个合：", 349, 358},
    {"百个合：", 359, 368},
    {"百十差：", 369, 378},
    {"十个差：", 379, 388},
    {"百个差：", 389, 398},
    {"散度：", 329, 338},
    {"百十位和：", 399, 417},
    {"十个位和：", 418, 436},
    {"百个位和：", 437, 455},
    {"组六高低形态：", 301, 306},
    {"组三高低形态：", 307, 312},
    {"连号定位：", 318, 320},
    {"连号奇偶：", 321, 322},
    {"连号高低：", 323, 324},
    {"任意合：", 492, 501},
    {"任意差：", 502, 511},
    {"任意位和：", 512, 530},
    {"组三特征：", 316, 317},
}};

constexpr std::array<std::string_view, 6> kTypeWords = {"直选", "直选组六", "直选组三",
                                                        "组选", "组六组选", "组三组选"};

void append_int(std::string& out, std::size_t n) {
  char buf[24];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, n);
  (void)ec;
  out.append(buf, end);
}

std::string_view include_label(const panel::PanelState& state, int first, std::string_view label) {
  using panel::IncludeBox;
  switch (first) {
    case 177: return state.is_included(IncludeBox::pair) ? "包含二码：" : "排除二码：";
    case 260: return state.is_included(IncludeBox::trio_pair) ? "包含组三对码：" : "排除组三对码：";
    case 270: return state.is_included(IncludeBox::trio_single) ? "包含组三单码：" : "排除组三单码：";
    default: return label;
  }
}

// Appends the summary of tags first..last to `out` (nothing when the range
// has no checked tag or is fully checked).
void append_summary(std::string& out, const panel::PanelState& state, int first, int last,
                    std::string_view label) {
  const std::size_t start = out.size();
  int checked = 0;
  for (int t = first; t <= last; ++t) {
    if (!state.is_checked(t)) continue;
    if (checked == 0) out += label;
    ++checked;
    out += panel::caption_of_tag(t);
    out += ' ';
  }
  if (checked == 0) return;
  if (checked == last - first + 1) {
    out.resize(start);
    return;
  }
  out += "\r\n";
}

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
  if (header.size() == bare.size()) return;
  out += header;
  out += "\r\n";
}

// The classes of a classified listing: one heading per non-empty class, keys
// in ascending order, numbers in result_list order within a class.
void append_classified(std::string& out, std::span<const std::string> list, panel::Classification c) {
  const ListingKeys keys = listing_keys(c);
  // A stable counting sort by class: one pass to classify, one to place each
  // number in its class, one to write.
  std::vector<std::uint8_t> class_of(list.size());
  std::array<std::size_t, kMaxListingClasses + 1> start{};
  for (std::size_t i = 0; i < list.size(); ++i) {
    const int k = keys.class_of(list[i]);
    class_of[i] = static_cast<std::uint8_t>(k);
    ++start[static_cast<std::size_t>(k) + 1];
  }
  for (std::size_t k = 1; k <= kMaxListingClasses; ++k) start[k] += start[k - 1];
  std::vector<const std::string*> sorted(list.size());
  std::array<std::size_t, kMaxListingClasses> next{};
  std::copy_n(start.begin(), kMaxListingClasses, next.begin());
  for (std::size_t i = 0; i < list.size(); ++i) sorted[next[class_of[i]]++] = &list[i];

  for (std::size_t k = 0; k < keys.count; ++k) {
    const std::size_t size = start[k + 1] - start[k];
    if (size == 0) continue;
    out += "\r\n";
    out += keys.prefix;
    out += keys.names[k];
    out += "的有";
    append_int(out, size);
    out += "注\r\n";
    for (std::size_t i = start[k]; i < start[k + 1]; ++i) {
      out += *sorted[i];
      out += ' ';
    }
    out += "\r\n";
  }
}

}  // namespace

std::string_view type_word(panel::NumberType type) { return kTypeWords[static_cast<std::size_t>(type)]; }

std::string summary_line(const panel::PanelState& state, int first, int last, std::string_view label) {
  std::string out;
  append_summary(out, state, first, last, include_label(state, first, label));
  return out;
}

std::string gold_summary_line(const panel::PanelState& state, int first, int last, std::string_view label) {
  std::string out;
  if (state.gold) append_summary(out, state, first, last, label);
  return out;
}

std::string show_report(const panel::PanelState& state, std::span<const std::string> result_list) {
  if (result_list.empty()) return std::string(kEmptyReport);

  std::string out;
  // Numbers take 4 bytes each; class headings and condition lines rarely
  // exceed a few kilobytes.
  out.reserve(result_list.size() * 4 + 4096);

  append_exclusion_header(out, state);
  for (const auto& line : kConditionLines)
    append_summary(out, state, line.first, line.last, include_label(state, line.first, line.label));
  if (state.gold)
    for (const auto& line : kGoldLines) append_summary(out, state, line.first, line.last, line.label);

  out += "符合条件的";
  out += type_word(state.type);
  out += "号    共有";
  append_int(out, result_list.size());
  out += "注\r\n";

  if (state.classification == panel::Classification::regular) {
    for (const auto& n : result_list) {
      out += n;
      out += ' ';
    }
  } else {
    append_classified(out, result_list, state.classification);
  }
  return out;
}

}  // namespace numsieve::results
