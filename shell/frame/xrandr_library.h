// libXrandr, loaded when the display mode is first asked for rather than
// with the program: most runs never touch the resolution check box. Every
// RandR call of the program goes through the table below; the header stays
// for the types.
#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <string>

namespace numsieve::shell {

struct XrandrFunctions {
  decltype(&::XRRQueryExtension) query_extension;
  decltype(&::XRRGetScreenInfo) get_screen_info;
  decltype(&::XRRFreeScreenConfigInfo) free_screen_config_info;
  decltype(&::XRRConfigCurrentConfiguration) config_current_configuration;
  decltype(&::XRRConfigSizes) config_sizes;
  decltype(&::XRRConfigCurrentRate) config_current_rate;
  decltype(&::XRRConfigRates) config_rates;
  decltype(&::XRRSetScreenConfigAndRate) set_screen_config_and_rate;
  decltype(&::XRRSetScreenConfig) set_screen_config;
};

// The library's functions, loaded once per process (thread-safe); nullptr
// when libXrandr cannot be loaded, and then xrandr_load_error() gives the
// reason.
const XrandrFunctions* xrandr();
const std::string& xrandr_load_error();

}  // namespace numsieve::shell
