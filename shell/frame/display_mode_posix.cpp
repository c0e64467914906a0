#include "shell/frame/display_mode.h"

// The display mode on Linux: RandR of the X server (libXrandr opened on
// first use), in an X11 session only.

#include <QGuiApplication>
#include <cstdlib>
#include <string>

#include "shell/frame/xrandr_library.h"

namespace numsieve::shell {

namespace {

// One connection of its own to the X server, opened per call: the option is
// used three times in a run at most.
class XRandrModes final : public DisplayModes {
 public:
  std::optional<DisplayMode> current() override {
    Connection c;
    if (!c.ok()) return std::nullopt;
    Rotation rotation = 0;
    const SizeID id = c.rr->config_current_configuration(c.config, &rotation);
    int count = 0;
    XRRScreenSize* sizes = c.rr->config_sizes(c.config, &count);
    if (!sizes || id >= count) return std::nullopt;
    return DisplayMode{sizes[id].width, sizes[id].height,
                       DefaultDepth(c.display, DefaultScreen(c.display)),
                       c.rr->config_current_rate(c.config)};
  }

  bool change_to(const DisplayMode& mode) override {
    Connection c;
    if (!c.ok()) return false;
    // X keeps its colour depth for the life of the server.
    if (mode.depth != 0 && mode.depth != 32 &&
        mode.depth != DefaultDepth(c.display, DefaultScreen(c.display)))
      return false;
    int count = 0;
    XRRScreenSize* sizes = c.rr->config_sizes(c.config, &count);
    for (int i = 0; i < count; ++i) {
      if (sizes[i].width != mode.width || sizes[i].height != mode.height) continue;
      Rotation rotation = 0;
      c.rr->config_current_configuration(c.config, &rotation);
      // The asked rate when the size offers it, else the size's own rate.
      int nrates = 0;
      short* rates = c.rr->config_rates(c.config, i, &nrates);
      short rate = 0;
      for (int r = 0; r < nrates; ++r)
        if (rates[r] == mode.refresh) rate = rates[r];
      if (rate == 0 && nrates > 0) rate = rates[0];
      const Status s = rate != 0 ? c.rr->set_screen_config_and_rate(c.display, c.config, c.root, i,
                                                                    rotation, rate, CurrentTime)
                                 : c.rr->set_screen_config(c.display, c.config, c.root, i, rotation,
                                                           CurrentTime);
      XSync(c.display, False);
      return s == Success;
    }
    return false;  // the size is not offered
  }

 private:
  struct Connection {
    Connection() {
      // Without libXrandr it is as a display without RandR: nothing to
      // tell, nothing to change.
      rr = xrandr();
      if (!rr) return;
      display = XOpenDisplay(nullptr);
      if (!display) return;
      int event_base = 0, error_base = 0;
      if (!rr->query_extension(display, &event_base, &error_base)) return;
      // XWayland (it names itself by this extension) only pretends to
      // switch: a Wayland compositor owns the outputs.
      int opcode = 0;
      if (XQueryExtension(display, "XWAYLAND", &opcode, &event_base, &error_base)) return;
      root = DefaultRootWindow(display);
      config = rr->get_screen_info(display, root);
    }
    ~Connection() {
      if (config) rr->free_screen_config_info(config);
      if (display) XCloseDisplay(display);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    bool ok() const { return display && config; }
    const XrandrFunctions* rr = nullptr;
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
  const auto env = [](const char* name) {
    const char* value = std::getenv(name);
    return std::string_view(value ? value : "");
  };
  if (randr_session(QGuiApplication::platformName().toStdString(), env("WAYLAND_DISPLAY"),
                    env("XDG_SESSION_TYPE")))
    return std::make_unique<XRandrModes>();
  return std::make_unique<NoModes>();
}

}  // namespace numsieve::shell
