/*
 * Ties the check box to the recorded mode through one flag: record() comes first, because both
 * ways back, unticking and exit, need the mode it saved.
 */
#include "shell/frame/display_mode.h"

// What every platform shares: the resolution option's rules. The platform's
// modes are display_mode_posix.cpp (RandR) and display_mode_windows.cpp
// (EnumDisplaySettingsA / ChangeDisplaySettingsA).

namespace numsieve::shell {

ResolutionOption::ResolutionOption(DisplayModes& modes) : modes_(modes) {}

bool ResolutionOption::record() {
  saved_ = modes_.current();
  // Only the size counts: 1024 × 768 at 60 Hz also matches, though kBestFitMode asks for 75.
  const bool best_fit_already =
      saved_ && saved_->width == kBestFitMode.width && saved_->height == kBestFitMode.height;
  if (best_fit_already) switched_ = false;
  return saved_.has_value() && !best_fit_already;
}

bool ResolutionOption::clicked(bool checked) {
  if (checked) {
    if (!modes_.change_to(kBestFitMode)) return false;
    switched_ = true;
    return true;
  }
  if (saved_ && !modes_.change_to(*saved_)) return false;
  switched_ = false;
  return true;
}

void ResolutionOption::restore_at_exit() {
  if (switched_ && saved_) modes_.change_to(*saved_);
  // Cleared even when the change is refused, so a second call does nothing.
  switched_ = false;
}

bool randr_session(std::string_view platform, std::string_view wayland_display,
                   std::string_view session_type) {
  // Either Wayland sign alone gives false, even on "xcb".
  return platform == "xcb" && wayland_display.empty() && session_type != "wayland";
}

}  // namespace numsieve::shell
