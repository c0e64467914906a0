#pragma once
// ConditionStore: lookup from tag to ConditionButton, in two dense tables (tags
// 1..279, 301..530 and 601..661). Built once with every button in its group's initial
// check colours. Whether a button is checked is not kept here: the panel
// state (PanelState::checked) is the one place for that.

#include <array>
#include <functional>
#include <string_view>

#include "panel/catalogue.h"

namespace numsieve::panel {

struct ConditionButton {
  int tag = 0;
  std::string_view caption;
  const ConditionGroup* group = nullptr;
  ButtonColours colours = ButtonColours::standard;  // colours used while checked

  ColourPair check_colours() const { return colours_of(colours); }
  // Colours to paint: its colours while checked, light blue/black otherwise.
  ColourPair current_colours(bool checked) const;
};

class ConditionStore {
 public:
  ConditionStore();

  // nullptr for a tag that carries no button (280..300, 225..227, ...).
  const ConditionButton* button(int tag) const;
  std::string_view caption(int tag) const;  // empty for a tag without a button
  // Check colours of tags first..last (tags without a button are skipped).
  void set_check_colours(int first, int last, ButtonColours colours);

  // Called with the tag whose colours changed.
  void set_listener(std::function<void(int tag)> listener) { listener_ = std::move(listener); }

 private:
  ConditionButton* find(int tag);
  std::array<ConditionButton, 280> low_{};             // index = tag (0 unused)
  std::array<ConditionButton, kMaxTag - 299> high_{};  // index = tag - 300 (0 unused)
  std::function<void(int)> listener_;
};

}  // namespace numsieve::panel
