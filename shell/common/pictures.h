#pragma once
// Pictures the program draws for itself at start (no picture files are
// shipped): the welcome background, the two select-all balls, the welcome
// buttons' normal and highlighted pictures and the window icon.

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QSize>

namespace numsieve::shell {

// Background of the welcome window for `edition` (0 or 1), `size` pixels.
// An image, so that it can be drawn on a thread other than the window's.
QImage welcome_background(int edition, QSize size);

// The select-all ball: light green while unchecked, dark green while checked.
QPixmap select_all_ball(bool checked, int diameter);

// Picture of a welcome button: image 0 (normal) or image 1 (highlighted),
// without its caption. An image, so that it can be drawn on a thread other
// than the window's.
QImage welcome_button_picture(int image, QSize size);

QIcon program_icon();

}  // namespace numsieve::shell
