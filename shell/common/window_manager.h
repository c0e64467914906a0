#pragma once
// Whether the system around the program draws title bars for its windows,
// asked of the windowing system itself (window_manager_posix.cpp /
// window_manager_windows.cpp); window_platform.h asks it once per run, off
// Wayland.

namespace numsieve::shell {

// X11: a window manager that says so runs; Windows: the windows platform
// (the system draws every title bar); false on the offscreen platform.
bool system_decorates_windows();

}  // namespace numsieve::shell
