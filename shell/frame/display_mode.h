#pragma once
// The display mode: what the screen runs at, switching it for the
// resolution check box, and putting the recorded mode back at exit. The
// platform side sits behind DisplayModes so tests can stand in for it.

#include <memory>
#include <optional>
#include <string_view>

namespace numsieve::shell {

struct DisplayMode {
  int width = 0;
  int height = 0;
  int depth = 0;    // bits per pixel
  int refresh = 0;  // Hz, 0 when the platform does not say
  friend bool operator==(const DisplayMode&, const DisplayMode&) = default;
};

class DisplayModes {
 public:
  virtual ~DisplayModes() = default;
  // The mode the display runs at, or nullopt when the platform cannot tell.
  virtual std::optional<DisplayMode> current() = 0;
  // Asks for `mode`; false when the platform refuses or has no mode change.
  virtual bool change_to(const DisplayMode& mode) = 0;
};

// The display modes of the X server through RandR; on another platform (or
// without RandR) it reports nothing and refuses every change.
std::unique_ptr<DisplayModes> platform_display_modes();

// Whether the display's mode is RandR's to read and change: only for a program
// on Qt's X11 platform (`platform` "xcb") in an X11 session. Never in a Wayland
// session (`wayland_display`, the WAYLAND_DISPLAY the program was started
// with, not empty; or `session_type`, XDG_SESSION_TYPE, "wayland"), even when
// the program runs on X11 there through XWayland: the compositor owns the
// outputs, and XWayland's RandR only pretends to switch them.
bool randr_session(std::string_view platform, std::string_view wayland_display,
                   std::string_view session_type);

// The mode the resolution check box switches to.
inline constexpr DisplayMode kBestFitMode{1024, 768, 32, 75};

// The resolution option of the main window: records the mode at creation,
// switches on a click of the check box and restores at exit.
class ResolutionOption {
 public:
  explicit ResolutionOption(DisplayModes& modes);

  // Records the display's mode as saved_display_mode. False when the check
  // box has no use: the display already runs at 1024 × 768, or its mode
  // cannot be read at all (no RandR, a Wayland session).
  bool record();
  // The check box was clicked and is now `checked`. True when the display
  // changed. A switch the platform refuses leaves the display and the flag as
  // they were (the window unticks the box and says why); a refused way back
  // keeps the flag, so that the exit asks for the saved mode again.
  bool clicked(bool checked);
  // At exit: the saved mode back if the display was switched.
  void restore_at_exit();

  bool switched() const { return switched_; }
  const std::optional<DisplayMode>& saved() const { return saved_; }

 private:
  DisplayModes& modes_;
  std::optional<DisplayMode> saved_;
  bool switched_ = false;
};

}  // namespace numsieve::shell
