#include "shell/frame/display_mode.h"

// The display mode on Windows: EnumDisplaySettingsA for the mode the primary
// display runs at, ChangeDisplaySettingsA for a switch that lasts until the
// program puts the recorded mode back (CDS_FULLSCREEN: nothing is kept in
// the registry, so a crash leaves the user's own mode at the next log-on).

#include <windows.h>

#include <QGuiApplication>

namespace numsieve::shell {
namespace {

class WindowsModes final : public DisplayModes {
 public:
  std::optional<DisplayMode> current() override {
    DEVMODEA dm{};
    dm.dmSize = sizeof dm;
    if (!::EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &dm)) return std::nullopt;
    // 0 and 1 stand for "the hardware's default rate".
    const int refresh = dm.dmDisplayFrequency > 1 ? static_cast<int>(dm.dmDisplayFrequency) : 0;
    return DisplayMode{static_cast<int>(dm.dmPelsWidth), static_cast<int>(dm.dmPelsHeight),
                       static_cast<int>(dm.dmBitsPerPel), refresh};
  }

  bool change_to(const DisplayMode& mode) override {
    DEVMODEA dm{};
    dm.dmSize = sizeof dm;
    dm.dmPelsWidth = static_cast<DWORD>(mode.width);
    dm.dmPelsHeight = static_cast<DWORD>(mode.height);
    dm.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT;
    if (mode.depth != 0) {
      dm.dmBitsPerPel = static_cast<DWORD>(mode.depth);
      dm.dmFields |= DM_BITSPERPEL;
    }
    if (mode.refresh != 0) {
      dm.dmDisplayFrequency = static_cast<DWORD>(mode.refresh);
      dm.dmFields |= DM_DISPLAYFREQUENCY;
    }
    if (::ChangeDisplaySettingsA(&dm, CDS_FULLSCREEN) == DISP_CHANGE_SUCCESSFUL) return true;
    // The asked rate may not be offered at that size: the size alone, at
    // the display's own rate.
    if (mode.refresh == 0) return false;
    dm.dmFields &= ~static_cast<DWORD>(DM_DISPLAYFREQUENCY);
    return ::ChangeDisplaySettingsA(&dm, CDS_FULLSCREEN) == DISP_CHANGE_SUCCESSFUL;
  }
};

// The offscreen platform of the tests: nothing to tell, nothing to change.
class NoModes final : public DisplayModes {
 public:
  std::optional<DisplayMode> current() override { return std::nullopt; }
  bool change_to(const DisplayMode&) override { return false; }
};

}  // namespace

std::unique_ptr<DisplayModes> platform_display_modes() {
  if (QGuiApplication::platformName() == QLatin1String("windows"))
    return std::make_unique<WindowsModes>();
  return std::make_unique<NoModes>();
}

}  // namespace numsieve::shell
