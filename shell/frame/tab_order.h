#pragma once
// Tab through a window as it reads. Qt's Tab order is the order in which the
// widgets were made; the main window makes its parts in the order they lie
// on top of each other instead, so the order is set once they all exist.

#include <vector>

class QWidget;

namespace numsieve::shell {

// Puts the widgets of `parts` into the Tab order one part after the other,
// each part's own widgets in the order they already have among themselves.
// Widgets that never take the focus are left where they are; a compound
// widget (a spin box and its text field) moves as one.
void chain_tab_order(const std::vector<QWidget*>& parts);

}  // namespace numsieve::shell
