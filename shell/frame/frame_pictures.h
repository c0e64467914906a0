#pragma once
// Pictures of the main window's frame, drawn by the program in one look
// (deep blue strips, light rounded buttons with white line glyphs): the
// title strip, the six toolbar buttons, the window buttons, the border
// strips and the result header.

#include <QPixmap>
#include <QSize>

namespace numsieve::shell {

enum class ToolGlyph { run, save, keep_aside, reset, tutorial, exit };
enum class WindowGlyph { minimise, maximise, restore, close };

QPixmap title_strip_picture(QSize size);
// A toolbar button, 46 × 46; `lit` while the mouse is over it or it is pressed.
QPixmap tool_button_picture(ToolGlyph glyph, bool lit);
QPixmap window_button_picture(WindowGlyph glyph, QSize size, bool lit);
// Side strips run top to bottom, the bottom strip left to right.
QPixmap border_picture(QSize size, bool vertical);
QPixmap result_header_picture(QSize size);

}  // namespace numsieve::shell
