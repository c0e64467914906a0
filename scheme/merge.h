#pragma once
// 多方案合并: several schemes (and saved lists of numbers) each give their
// numbers; the merge keeps the numbers that between `min` and `max` of them
// selected (by default all of them: the plain intersection), grouped by how
// many agreed, and names for each number the sources that did not select it.
// The window's merge dialog and `numsieve-cli merge` both build on this, so
// the report text is the same in both.
//
// Every scheme runs with the same random seed (the generator is re-seeded
// before each, so 条件随机 cuts are repeatable) and, when a common 大底 text
// is given, the schemes whose method is 大底 run on it instead of their own.
// Numbers are compared as the sources write them: a 组选 scheme lists each
// group number once in sorted form, so schemes of 直选 and 组选 types are not
// merged together.
//
// Report (UTF-8, CR LF):
//   多方案合并：3个方案，保留被2～3个方案选中的号码
//   方案1：A.json    共有120注
//   方案2：B.json    共有98注
//   方案3：C.txt（号码文件）    共有50注
//   符合条件的号码    共有37注
//   3 个方案都选中：123 456
//   2 个方案选中：234 567
//   (blank line)
//   未选明细：
//   234 未选：C.txt
// Groups go from most to fewest agreeing sources, numbers ascending within a
// group; "未选明细" lists, in the same order, every kept number some source
// did not select (left out when there is none). With no number kept the
// count line is followed by "没有号码被这么多方案同时选中。".
//
// JSON: {"sources": [{"name", "kind": "scheme"|"list", "count"}], "agree":
// {"min", "max"}, "count", "numbers": [{"number", "agreed", "missing":
// [names]}]} and a final LF.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"
#include "panel/panel_state.h"
#include "scheme/given_file.h"

namespace numsieve::scheme {

// No merge needs more sources than this.
inline constexpr std::size_t kMaxMergeSources = 32;

struct MergeSource {
  std::string name;  // as the report names it: the file's name
  enum class Kind { scheme, list } kind = Kind::scheme;
  std::optional<panel::PanelState> state;  // a scheme's panel
  std::vector<std::string> numbers;        // what it selected (run_sources fills a scheme's)
};

// A source from a file handed to the merge, told by its content
// (scheme/given_file.h): a scheme, or a text whose listed numbers are the
// source's (a saved report its listing, a saved merge report the numbers it
// kept). Anything else, a text without a number included, is refused with
// the file's GivenProblem (its English words name the path); the window
// words the same GivenFile in Chinese.
Result<MergeSource> merge_source(const std::filesystem::path& path, GivenFile given);
Result<MergeSource> load_source(const std::filesystem::path& path);

// Why a source cannot join a merge: more than kMaxMergeSources, or a scheme
// of a 直选 type with one of a 组选 type (`source_group`: the one joining lists
// group numbers, `other` the source of the other kind).
struct JoinProblem {
  enum class Kind { too_many, mixed_kinds } kind = Kind::too_many;
  std::string source;
  std::string other;
  bool source_group = false;
};
std::string english(const JoinProblem& p);  // for the command line
std::string chinese(const JoinProblem& p);  // for the window

// Why `source` cannot join `sources`, or nullopt.
std::optional<JoinProblem> joining_problem(std::span<const MergeSource> sources,
                                           const MergeSource& source);

// Runs every scheme among `sources` with `seed`; `base`, when given, is the
// 大底 text of the schemes whose method is 大底.
void run_sources(std::span<MergeSource> sources, std::uint32_t seed,
                 const std::optional<std::string>& base);

struct AgreeRange {
  int min = 1;
  int max = 1;
  friend bool operator==(const AgreeRange&, const AgreeRange&) = default;
};
// "a" (a to all of them) or "a-b", 1 <= a <= b <= sources; empty: all of them.
Result<AgreeRange> parse_agree(std::string_view text, std::size_t sources);

struct MergedNumber {
  std::string number;
  int agreed = 0;
  std::vector<std::size_t> missing;  // indices of the sources that did not select it
};
struct Merge {
  AgreeRange range;
  std::vector<MergedNumber> numbers;  // most agreeing first, ascending within
};

Merge merge_sources(std::span<const MergeSource> sources, AgreeRange range);
std::string merge_report(std::span<const MergeSource> sources, const Merge& merge);
std::string merge_json(std::span<const MergeSource> sources, const Merge& merge);

}  // namespace numsieve::scheme
