/*
 * Builds the text that describes tolerance sets in a report, along with short texts for editing
 * them. Groups are bits in 64-bit masks, so a set's share of a number's failures is the failure
 * mask ANDed with the set's mask. The lines before the listing need only the panel state, while
 * the reasons also need one failure mask per listed number. Which groups a run tests, and in what
 * order, comes from the engine.
 */
#include "results/tolerance_text.h"

#include <algorithm>
#include <bit>
#include <vector>

#include "engine/run.h"

namespace numsieve::results {
namespace {

using panel::GroupId;

// Walks the catalogue rather than the mask's bits, which fixes the order and leaves out any bit
// that matches no catalogue group.
std::vector<GroupId> groups_of(const panel::ToleranceSet& set) {
  std::vector<GroupId> out;
  for (const panel::ConditionGroup& g : panel::condition_groups())
    if (set.holds(g.id)) out.push_back(g.id);
  return out;
}

}  // namespace

std::string tolerance_set_lines(const panel::PanelState& state) {
  std::string out;
  std::uint64_t in_sets = 0;
  for (const panel::ToleranceSet& set : state.tolerance_sets) {
    in_sets |= set.groups;
    out += "容错组 ";
    out += set.name;
    out += "（";
    const std::vector<GroupId> groups = groups_of(set);
    if (groups.empty()) out += "无条件";
    for (std::size_t i = 0; i < groups.size(); ++i) {
      if (i > 0) out += ' ';
      out += panel::group(groups[i]).name;
    }
    out += "）：允许每注不符合" + std::to_string(set.min) + "～" + std::to_string(set.max) +
           "个条件\r\n";
  }
  // One tested group outside every set is enough for the line, and the break keeps it from being
  // written once per such group.
  for (GroupId g : engine::tolerance_groups(state))
    if (!(in_sets & panel::group_bit(g))) {
      out += "其余条件：每注必须全部符合\r\n";
      break;
    }
  return out;
}

std::string tolerance_set_reasons(const panel::PanelState& state, std::span<const std::string> list,
                                  std::span<const std::uint64_t> failed) {
  // Masks that do not pair up with the numbers are dropped as a whole. This also keeps `list[i]`
  // in range in the last loop, which runs over `failed`.
  if (failed.size() != list.size()) failed = {};
  const std::vector<GroupId> tested = engine::tolerance_groups(state);
  std::string out;
  for (const panel::ToleranceSet& set : state.tolerance_sets) {
    out += "容错组 ";
    out += set.name;
    out += "：";
    for (int n = set.min; n <= set.max; ++n) {
      std::size_t numbers = 0;
      // Adds 1 for each number with exactly n failures inside this set. A number failing 十位 and 个位
      // has one bit left after the AND with a set of 百位 and 十位, so it counts under 1.
      for (std::uint64_t f : failed) numbers += std::popcount(f & set.groups) == n;
      // Without masks the loop above counts nothing, so all numbers are taken as having no
      // failure. A set whose minimum is above 0 never reaches n == 0 and shows only zeros.
      if (failed.empty() && n == 0) numbers = list.size();
      if (n > set.min) out += "，";
      out += "不符合" + std::to_string(n) + "个的" + std::to_string(numbers) + "注";
    }
    out += "\r\n";
    for (GroupId g : tested) {
      // A set may hold groups that are not checked; only tested ones get a count.
      if (!set.holds(g)) continue;
      std::size_t numbers = 0;
      for (std::uint64_t f : failed) numbers += (f & panel::group_bit(g)) != 0;
      out += panel::group(g).name;
      out += "：" + std::to_string(numbers) + "注不符合\r\n";
    }
  }
  for (std::size_t i = 0; i < failed.size(); ++i) {
    if (failed[i] == 0) continue;
    out += list[i];
    for (const panel::ToleranceSet& set : state.tolerance_sets) {
      // A set in which this number failed nothing is left out of its line, name included.
      if (!(failed[i] & set.groups)) continue;
      out += ' ';
      out += set.name;
      for (GroupId g : tested)
        if (set.holds(g) && (failed[i] & panel::group_bit(g))) {
          out += "×";
          out += panel::group(g).name;
        }
    }
    out += "\r\n";
  }
  return out;
}

std::string set_summary(const panel::ToleranceSet& set) {
  return set.name + "：" + std::to_string(set.size()) + "个条件，允许不符合" +
         std::to_string(set.min) + "～" + std::to_string(set.max) + "个";
}

std::vector<GroupId> groups_to_assign(const panel::PanelState& state) {
  std::vector<GroupId> out = engine::tolerance_groups(state);
  for (const panel::ConditionGroup& g : panel::condition_groups())
    if (panel::set_of(state.tolerance_sets, g.id) < state.tolerance_sets.size() &&
        std::find(out.begin(), out.end(), g.id) == out.end())
      out.push_back(g.id);
  return out;
}

std::string name_problem_text(panel::NameProblem problem) {
  switch (problem) {
    case panel::NameProblem::none: return {};
    case panel::NameProblem::empty: return "名称不能为空。";
    case panel::NameProblem::too_long:
      return "名称最多 " + std::to_string(panel::kMaxSetNameCharacters) + " 个字。";
    case panel::NameProblem::control_character: return "名称不能含有换行等控制字符。";
    case panel::NameProblem::taken: return "已经有同名的容错组。";
  }
  // Reached only by a value outside the enumerators. Having no default case lets the compiler warn
  // when a new problem lacks a text.
  return {};
}

}  // namespace numsieve::results
