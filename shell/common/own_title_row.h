#pragma once
// A tool window's own title row, for a desktop where nothing draws one: on
// X11 without a window manager the 容错组, 对奖 and 多方案合并 windows came
// up with no title, no close button and no way to move them (Esc closed
// them, unsaid). The row shows the window's title, moves the window when
// dragged, and ends in a close button 关闭 whose tool tip names Esc. Where a
// window manager decorates the window (window_manager_decorates), nothing is
// added.

class QDialog;
class QWidget;

namespace numsieve::shell {

// Puts the row first in the window's box layout (call after the layout is
// made); returns it, or nullptr where the window manager draws a title bar.
QWidget* add_own_title_row(QDialog& window);

}  // namespace numsieve::shell
