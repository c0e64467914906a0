#pragma once
// What the windowing platform lets the program do with its own windows. On
// X11 (with or without a window manager) and offscreen a window places
// itself. On a Wayland compositor it cannot: the compositor places every
// window where its own rule says, and moves one only on the user's press,
// through QWindow::startSystemMove.

class QWidget;

namespace numsieve::shell {

// True when the program runs on Qt's Wayland platform.
bool on_wayland();

// Centres `w` on its screen and returns true; on Wayland does nothing and
// returns false: the compositor places the window.
bool centre_on_screen(QWidget& w);

}  // namespace numsieve::shell
