/*
 * Switches the screen to kBestFitMode on request and later puts the former mode back. record() has
 * to run first, as it saves the mode that unticking and exit return to; without a saved mode both
 * leave the screen alone. switched_ tells restore_at_exit() whether there is anything to undo. The
 * work is done through XRandR under Qt's xcb platform; elsewhere an implementation that changes
 * nothing takes its place.
 */
#include "shell/display_mode.h"

#include <QGuiApplication>

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

namespace numsieve::shell {

ResolutionOption::ResolutionOption(DisplayModes& modes) : modes_(modes) {}

// Returns false when the screen already has the best-fit size. Only width and height count, not
// depth or rate, and an unknown mode gives true.
bool ResolutionOption::record() {
  saved_ = modes_.current();
  const bool best_fit_already =
      saved_ && saved_->width == kBestFitMode.width && saved_->height == kBestFitMode.height;
  if (best_fit_already) switched_ = false;
  return !best_fit_already;
}

void ResolutionOption::clicked(bool checked) {
  if (checked)
    modes_.change_to(kBestFitMode);
  else if (saved_)
    modes_.change_to(*saved_);
  switched_ = checked;
}

void ResolutionOption::restore_at_exit() {
  if (switched_ && saved_) modes_.change_to(*saved_);
  // Makes a second call do nothing.
  switched_ = false;
}

namespace {

// One connection of its own to the X server, opened per call: the option is
// used three times in a run at most.
class XRandrModes final : public DisplayModes {
 public:
  std::optional<DisplayMode> current() override {
    Connection c;
    if (!c.ok()) return std::nullopt;
    Rotation rotation = 0;
    const SizeID id = XRRConfigCurrentConfiguration(c.config, &rotation);
    int count = 0;
    XRRScreenSize* sizes = XRRConfigSizes(c.config, &count);
    // The id is an index into sizes, so it is checked against the count before use.
    if (!sizes || id >= count) return std::nullopt;
    return DisplayMode{sizes[id].width, sizes[id].height,
                       DefaultDepth(c.display, DefaultScreen(c.display)),
                       XRRConfigCurrentRate(c.config)};
  }

  // Depth 0 or 32 is accepted on any server, other values only if they equal the server's own: 16
  // is refused on a 24-bit screen.
  bool change_to(const DisplayMode& mode) override {
    Connection c;
    if (!c.ok()) return false;
    // X keeps its colour depth for the life of the server.
    if (mode.depth != 0 && mode.depth != 32 &&
        mode.depth != DefaultDepth(c.display, DefaultScreen(c.display)))
      return false;
    int count = 0;
    XRRScreenSize* sizes = XRRConfigSizes(c.config, &count);
    for (int i = 0; i < count; ++i) {
      if (sizes[i].width != mode.width || sizes[i].height != mode.height) continue;
      Rotation rotation = 0;
      // Reads the rotation in use so that it can be passed back unchanged with the new size.
      XRRConfigCurrentConfiguration(c.config, &rotation);
      // The asked rate when the size offers it, else the size's own rate.
      int nrates = 0;
      short* rates = XRRConfigRates(c.config, i, &nrates);
      // Zero means no rate found yet. If 75 is asked and the size lists 60 and 50, the result is
      // 60.
      short rate = 0;
      for (int r = 0; r < nrates; ++r)
        if (rates[r] == mode.refresh) rate = rates[r];
      if (rate == 0 && nrates > 0) rate = rates[0];
      const Status s =
          rate != 0 ? XRRSetScreenConfigAndRate(c.display, c.config, c.root, i, rotation, rate,
                                                CurrentTime)
                    : XRRSetScreenConfig(c.display, c.config, c.root, i, rotation, CurrentTime);
      XSync(c.display, False);
      return s == Success;
    }
    return false;  // the size is not offered
  }

 private:
  // The constructor may stop halfway, with the display open but no config. The destructor
  // therefore tests each pointer, and callers must ask ok() first.
  struct Connection {
    Connection() {
      display = XOpenDisplay(nullptr);
      if (!display) return;
      int event_base = 0, error_base = 0;
      if (!XRRQueryExtension(display, &event_base, &error_base)) return;
      root = DefaultRootWindow(display);
      config = XRRGetScreenInfo(display, root);
    }
    ~Connection() {
      if (config) XRRFreeScreenConfigInfo(config);
      if (display) XCloseDisplay(display);
    }
    // A copy would free the config and close the display a second time.
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    bool ok() const { return display && config; }
    Display* display = nullptr;
    Window root = 0;
    XRRScreenConfiguration* config = nullptr;
  };
};

// Wayland, offscreen and the rest: nothing to tell, nothing to change.
class NoModes final : public DisplayModes {
 public:
  std::optional<DisplayMode> current() override { return std::nullopt; }
  bool change_to(const DisplayMode&) override { return false; }
};

}  // namespace

std::unique_ptr<DisplayModes> platform_display_modes() {
  if (QGuiApplication::platformName() == QLatin1String("xcb")) return std::make_unique<XRandrModes>();
  return std::make_unique<NoModes>();
}

}  // namespace numsieve::shell
