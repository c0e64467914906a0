#include "panel/condition_store.h"

namespace numsieve::panel {

ColourPair ConditionButton::current_colours(bool checked) const {
  if (checked) return check_colours();
  return {kUncheckedBackground, kUncheckedText};
}

namespace {
// The slot of a tag in the two tables, whether or not it holds a button yet.
ConditionButton& slot(std::array<ConditionButton, 280>& low,
                      std::array<ConditionButton, kMaxTag - 299>& high, int tag) {
  return tag <= 279 ? low[static_cast<std::size_t>(tag)]
                    : high[static_cast<std::size_t>(tag - 300)];
}
}  // namespace

ConditionStore::ConditionStore() {
  // find() only answers for slots that already have a group, so the tables
  // are filled through slot().
  for (const ConditionGroup& g : condition_groups())
    for (int t = g.first; t <= g.last; ++t) {
      ConditionButton* b = &slot(low_, high_, t);
      b->tag = t;
      b->caption = caption_of_tag(t);
      b->group = &g;
      b->colours = g.colours;
    }
}

ConditionButton* ConditionStore::find(int tag) {
  ConditionButton* b = nullptr;
  if (tag >= 1 && tag <= 279)
    b = &low_[static_cast<std::size_t>(tag)];
  else if (tag >= 301 && tag <= kMaxTag)
    b = &high_[static_cast<std::size_t>(tag - 300)];
  return (b && b->group) ? b : nullptr;  // unused slots have no group
}

const ConditionButton* ConditionStore::button(int tag) const {
  return const_cast<ConditionStore*>(this)->find(tag);
}

std::string_view ConditionStore::caption(int tag) const {
  const ConditionButton* b = button(tag);
  return b ? b->caption : std::string_view{};
}

void ConditionStore::set_check_colours(int first, int last, ButtonColours colours) {
  for (int t = first; t <= last; ++t) {
    ConditionButton* b = find(t);
    if (!b || b->colours == colours) continue;
    b->colours = colours;
    if (listener_) listener_(t);
  }
}

}  // namespace numsieve::panel
