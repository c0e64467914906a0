#include "results/keep_aside.h"

#include "engine/inputs.h"
#include "results/report.h"

namespace numsieve::results {
namespace {

constexpr std::string_view kCountLineStart = "符合条件的";
constexpr std::string_view kCountMark = "注";

}  // namespace

std::string kept_listing(std::string_view report) {
  // The count line starts a line; the listing after it never holds
  // "符合条件的", the exclusion header before it may (typed by the user).
  std::size_t line = std::string_view::npos;
  for (std::size_t at = report.rfind(kCountLineStart); at != std::string_view::npos;
       at = at == 0 ? std::string_view::npos : report.rfind(kCountLineStart, at - 1)) {
    if (at == 0 || report[at - 1] == '\n') {
      line = at;
      break;
    }
  }
  if (line == std::string_view::npos) return {};
  const std::size_t mark = report.find(kCountMark, line);
  if (mark == std::string_view::npos) return {};

  // Keep every line of the listing that is not a class heading (headings end
  // in "注"; number lines hold only digits and spaces).
  std::string out;
  std::string_view rest = report.substr(mark + kCountMark.size());
  // The reasons of a report with 容错 follow the listing; their numbers are
  // listed already.
  for (std::size_t at = rest.find(kReasonsHeading); at != std::string_view::npos;
       at = rest.find(kReasonsHeading, at + 1)) {
    if (at > 0 && rest[at - 1] == '\n') {
      rest = rest.substr(0, at);
      break;
    }
  }
  while (!rest.empty()) {
    const std::size_t eol = rest.find('\n');
    const std::string_view piece =
        rest.substr(0, eol == std::string_view::npos ? rest.size() : eol + 1);
    if (piece.find(kCountMark) == std::string_view::npos) out += piece;
    rest.remove_prefix(piece.size());
  }
  return out;
}

std::optional<std::string> keep_aside(const panel::PanelState& state, bool first,
                                      std::string_view report) {
  if (report.find(kCountMark) == std::string_view::npos) return std::nullopt;
  std::string base = first ? std::string() : state.base;
  base += engine::parse_base_set(kept_listing(report), state.intersect, state.to_straight);
  return base;
}

bool has_typed_text(std::string_view base) {
  return base.find_first_not_of(" \t\r\n") != std::string_view::npos;
}

bool keep_aside_adds_numbers(const panel::PanelState& state, std::string_view report) {
  if (report.find(kCountMark) == std::string_view::npos) return false;
  return !engine::parse_base_set(kept_listing(report), state.intersect, state.to_straight).empty();
}

std::string nothing_kept_reason(const panel::PanelState& state, std::string_view report) {
  if (report.find(kCountMark) == std::string_view::npos)
    return "还没有选号结果可以暂存：请先按“选号”，再暂存结果。";
  const std::string listing = kept_listing(report);
  const bool has_digits = listing.find_first_of("0123456789") != std::string::npos;
  if (!has_digits) return "当前结果是 0 注，没有号码可以暂存。";
  if (state.intersect)
    return "没有暂存任何号码：“取 交 集”已勾选，暂存时结果按取交集读取，一份结果自己没有交集。"
           "请先取消“取 交 集”，把各次结果暂存到大底后，再勾选它选号。";
  return "当前结果中没有可以暂存的号码。";
}

}  // namespace numsieve::results
