#include "engine/group_verdicts.h"

#include "engine/run_plan.h"
#include "panel/catalogue.h"

namespace numsieve::engine {
namespace {

using panel::IncludeBox;
using panel::PanelState;

// Chain order of the catalogue groups (by first tag).
constexpr int kChainOrder[] = {
    1,   11,  21,  31,  41,  51,  79,  167, 106, 157, 133, 141, 149, 228, 232, 236, 240, 250, 177, 222,
    260, 270, 316, 301, 307, 318, 321, 323, 329, 339, 349, 359, 369, 379, 389, 399, 418, 437, 492, 502, 512};

std::bitset<1000> pass_set(const PanelState& sub) {
  const RunPlan plan(sub);
  std::bitset<1000> out;
  for (int v = 0; v < 1000; ++v)
    if (plan.passes(v)) out.set(std::size_t(v));
  return out;
}

// The state the run would see with only this group's buttons (and the
// switches that change how the group is read).
PanelState only_group(const PanelState& s, const panel::ConditionGroup& g) {
  PanelState sub;
  sub.type = s.type;
  sub.method = s.method;
  sub.gold = s.gold;
  for (int tag = g.first; tag <= g.last; ++tag)
    if (s.checked.test(std::size_t(tag))) sub.checked.set(std::size_t(tag));
  auto keep_box = [&](IncludeBox b) { sub.include[std::size_t(b)] = s.is_included(b); };
  if (g.first == 177) {
    keep_box(IncludeBox::pair);
    sub.select_all.set(1017 - 1000, s.is_select_all_checked(1017));
  } else if (g.first == 260) {
    keep_box(IncludeBox::trio_pair);
  } else if (g.first == 270) {
    keep_box(IncludeBox::trio_single);
  }
  return sub;
}

}  // namespace

std::span<const int> chain_order() { return kChainOrder; }

std::vector<GroupVerdict> group_verdicts(const PanelState& s) {
  std::vector<GroupVerdict> out;
  if (s.exclude) {
    PanelState sub;
    sub.exclude = true;
    sub.compound = s.compound;
    sub.single = s.single;  // its length decides whether the boxes take part
    auto set = pass_set(sub);
    if (!set.all()) out.push_back({"复式排除", 0, 0, set});
  }
  for (int first : kChainOrder) {
    const panel::ConditionGroup* g = panel::group_of_tag(first);
    if (!g) continue;
    auto set = pass_set(only_group(s, *g));
    if (!set.all()) out.push_back({g->name, g->first, g->last, set});
  }
  return out;
}

}  // namespace numsieve::engine
