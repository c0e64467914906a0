/*
 * Turns the height an input page covers into the text of the strip. covered_groups picks rows by
 * their catalogue offset, covered_values reduces them to the checked captions that restrict, and
 * covered_conditions_text words that for a shown or folded page.
 */
#include "panel/covered_conditions.h"

#include <algorithm>

namespace numsieve::panel {

// The test is strict and half a pitch is 11, so a row at offset 22 counts as covered from a height
// of 34 on.
std::vector<GroupId> covered_groups(int covered_height) {
  std::vector<const ConditionGroup*> rows;
  for (const ConditionGroup* g : panel_order())
    if (g->place == Place::condition_frame && g->offset + kConditionLinePitch / 2 < covered_height)
      rows.push_back(g);
  // Stable, so groups that share an offset keep their panel_order sequence.
  std::stable_sort(rows.begin(), rows.end(), [](const ConditionGroup* a, const ConditionGroup* b) {
    return a->offset < b->offset;
  });
  std::vector<GroupId> ids;
  for (const ConditionGroup* g : rows) ids.push_back(g->id);
  return ids;
}

std::string covered_values(const PanelState& state, std::span<const GroupId> groups) {
  std::string parts;
  for (const GroupId id : groups) {
    const ConditionGroup& g = group(id);
    std::string values;
    int checked = 0;
    for (int tag : g.display_order) {
      if (!state.is_checked(tag)) continue;
      ++checked;
      if (!values.empty()) values += ' ';
      values += caption_of_tag(tag);
    }
    // Counted through has_button because a tag range may have gaps; last - first + 1 would then
    // keep a fully checked group from being recognised.
    int buttons = 0;
    for (int tag = g.first; tag <= g.last; ++tag) buttons += has_button(tag) ? 1 : 0;
    // Nothing checked, or everything: the group restricts nothing.
    if (checked == 0 || checked == buttons) continue;
    if (!parts.empty()) parts += "；";
    parts.append(g.name).append(" ").append(values);
  }
  return parts;
}

std::string covered_conditions_text(const PanelState& state, std::span<const GroupId> groups,
                                    bool folded) {
  const std::string values = covered_values(state, groups);
  if (folded)
    return values.empty() ? "输入页已收起，上面的行可以修改。"
                          : "输入页已收起，上面的行可以修改：" + values;
  return values.empty() ? std::string() : "输入页遮住的条件：" + values;
}

}  // namespace numsieve::panel
