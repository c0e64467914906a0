/*
 * Turns the outcome of importing a draw file into Chinese text for the player, plus a three-way
 * verdict on how the import went. The input is what the parser kept and refused and the
 * MergeReport the store gave back, so the summary and the verdict make sense only after a merge
 * has succeeded; a step that failed goes to import_failure instead. Nothing here keeps state or
 * touches the store: each function builds its answer from its arguments.
 */
#include "history/import_summary.h"

#include "history/backtest_text.h"
#include "history/text_join.h"

namespace numsieve::history {
namespace {

// A line of the player's file as the summary quotes it: control characters
// escaped, at most about 80 bytes, cut only between characters.
std::string quoted_line(std::string_view text) {
  constexpr std::size_t kMost = 80;
  std::string out;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    // The lead byte gives the length of the UTF-8 character: 0xE6 means 3 bytes, which are then
    // copied or dropped together.
    std::size_t len = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
    // A character broken off by the end of the text counts only the bytes that are left.
    if (i + len > text.size()) len = text.size() - i;
    // The limit is tested before appending and leaves out the ellipsis. After 26 three-byte
    // characters (78 bytes) a 27th would make 81, so the text stops at 78 and "…" is added.
    if (out.size() + len > kMost) {
      out += "…";
      break;
    }
    // One space replaces each control byte, so a tab or carriage return in the file cannot disturb
    // the summary's layout.
    if (c < 0x20 || c == 0x7F)
      out += ' ';
    else
      out.append(text.substr(i, len));
    i += len;
  }
  return out;
}

std::string date_or_none(const std::string& date) { return date.empty() ? "无" : date; }

// "期号 2026001：自动更新的 456 已改为文件中的 123", with the date when it
// changed too; or only the date.
std::string correction_line(const Correction& c) {
  const std::string head = join("期号 ", std::to_string(c.now.issue), "：");
  const bool dated = c.was.date != c.now.date;
  // With equal numbers the date is what was corrected, so the number is not mentioned.
  if (c.was.number == c.now.number)
    return join(head, "自动更新的日期 ", date_or_none(c.was.date), " 已改为文件中的 ",
                date_or_none(c.now.date), "\n");
  return join(head, "自动更新的 ", draw_number_text(c.was.number), " 已改为文件中的 ",
              draw_number_text(c.now.number),
              dated ? join("，日期 ", date_or_none(c.was.date), " 改为 ", c.now.date) : "", "\n");
}

}  // namespace

// `most_listed` limits each of the three lists separately, while the counts in the first line are
// always complete. With 0, a list that is not empty gives just its "未列出" line.
std::string import_summary(Lottery lottery, const ParsedDraws& parsed, const MergeReport& merged,
                           std::size_t most_listed) {
  // The corrections and the draws not taken again are named only when there
  // are some: the line of an ordinary import reads as it always has.
  const std::string corrected =
      merged.corrected.empty()
          ? std::string()
          : join("，改正自动更新的 ", std::to_string(merged.corrected.size()), " 期");
  const std::string withdrawn =
      merged.withdrawn == 0 ? std::string()
                            : join("，已删除的 ", std::to_string(merged.withdrawn), " 期未收回");
  std::string out =
      join(lottery_name(lottery), "：读入 ", std::to_string(parsed.draws.size()), " 期，新增 ",
           std::to_string(merged.added), " 期，已有 ", std::to_string(merged.unchanged), " 期",
           corrected, withdrawn, "，冲突 ", std::to_string(merged.conflicts.size()),
           " 期，无法读取 ", std::to_string(parsed.rejected.size()), " 行",
           merged.settled == 0 ? std::string()
                               : join("；投注记录结算 ", std::to_string(merged.settled), " 笔"),
           "\n");
  const std::size_t rejected = parsed.rejected.size();
  for (std::size_t i = 0; i < rejected && i < most_listed; ++i) {
    const auto& r = parsed.rejected[i];
    // The line as the file has it, made printable and cut between characters.
    out += join("第 ", std::to_string(r.line), " 行：", r.reason, "：", quoted_line(r.text), "\n");
  }
  // 25 refused lines with a limit of 20 give 20 quoted lines and "另有 5 行"; exactly 20 give no such
  // line.
  if (rejected > most_listed)
    out += join("……另有 ", std::to_string(rejected - most_listed), " 行无法读取，未列出\n");
  const std::size_t conflicts = merged.conflicts.size();
  for (std::size_t i = 0; i < conflicts && i < most_listed; ++i) {
    const auto& c = merged.conflicts[i];
    out += join("期号 ", std::to_string(c.issue), "：已存 ", draw_number_text(c.stored),
                "，文件中为 ", draw_number_text(c.imported), "，未覆盖\n");
  }
  if (conflicts > most_listed)
    out += join("……另有 ", std::to_string(conflicts - most_listed), " 期冲突，未列出\n");
  const std::size_t corrections = merged.corrected.size();
  for (std::size_t i = 0; i < corrections && i < most_listed; ++i)
    out += correction_line(merged.corrected[i]);
  if (corrections > most_listed)
    out += join("……另有 ", std::to_string(corrections - most_listed), " 期改正，未列出\n");
  return out;
}

std::string import_failure(ImportStep step, const Error& cause) {
  switch (step) {
    case ImportStep::reading_file:
    case ImportStep::opening_store: return join("无法导入开奖：", cause.chinese());
    // This can promise unchanged records because merge works in one transaction and writes nothing
    // on failure.
    case ImportStep::merging: return join("无法导入开奖，开奖记录没有改变。\n", cause.chinese());
  }
  return {};
}

// Draws already stored count as success, so importing the same file twice still gives all_stored.
// The zero test comes first: a file with nothing but conflicts is nothing_stored, not
// some_refused. Withdrawn draws alone do not lower all_stored.
ImportOutcome import_outcome(const ParsedDraws& parsed, const MergeReport& merged) {
  if (merged.added + merged.unchanged + int(merged.corrected.size()) == 0)
    return ImportOutcome::nothing_stored;
  if (!parsed.rejected.empty() || !merged.conflicts.empty()) return ImportOutcome::some_refused;
  return ImportOutcome::all_stored;
}

std::string latest_draw_line(Lottery lottery, const Draw& newest) {
  std::string s =
      join("最新一期：", lottery_name(lottery), " 第 ", std::to_string(newest.issue), " 期");
  if (!newest.date.empty()) s += join("（", newest.date, "）");
  // The full-width brackets already set the date apart, so a space is needed only when there is no
  // date.
  s += join(newest.date.empty() ? " " : "", "开奖号 ", draw_number_text(newest.number));
  if (newest.has_test_number()) s += join("，试机号 ", draw_number_text(newest.test_number));
  return s;
}

}  // namespace numsieve::history
