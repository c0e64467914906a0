#pragma once
// What the windowing platform lets the program do with its own windows. On
// X11 (with or without a window manager) and offscreen a window places
// itself. On a Wayland compositor it cannot: the compositor places every
// window where its own rule says, and moves one only on the user's press,
// through QWindow::startSystemMove.

#include <optional>

class QRect;
class QScreen;
class QWidget;

namespace numsieve::shell {

// True when the program runs on Qt's Wayland platform.
bool on_wayland();

// Centres `w` on its screen's usable area and returns true; on Wayland does
// nothing and returns false: the compositor places the window.
bool centre_on_screen(QWidget& w);

// The part of the screen a window may take: the screen less the panels and
// task bars the desktop keeps (on X11 the window manager's work area; on
// Wayland the compositor tells no program, and Qt reports the whole screen).
QRect usable_area(const QScreen& screen);

// True when something draws a title bar with a close button around the
// program's ordinary windows: a window manager on X11 (one that says so, as
// every current one does, through _NET_SUPPORTING_WM_CHECK), the compositor
// or Qt's own decorations on Wayland. False on X11 without a window manager
// and on the offscreen platform: a tool window then brings its own close
// button. Asked once per run.
bool window_manager_decorates();
// Tests set what the answer is (nullopt: ask the platform again).
void set_window_manager_decorates_for_tests(std::optional<bool> answer);

}  // namespace numsieve::shell
