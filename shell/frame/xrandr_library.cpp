/*
 * Fills the table of RandR functions from the shared library at run time and hands out either the
 * table or the reason it cannot be used.
 */
#include "shell/frame/xrandr_library.h"

#include "common/run_time_library.h"

namespace numsieve::shell {

namespace {

FunctionTable<XrandrFunctions> load() {
  // A new function needs both a member in XrandrFunctions and a bind line here with its exact
  // exported name.
  FunctionTable<XrandrFunctions> l;
  // libXrandr's ABI name since 1.2.
  RunTimeLibrary library("libXrandr.so.2");
  XrandrFunctions& f = l.functions;
  library.bind("XRRQueryExtension", f.query_extension);
  library.bind("XRRGetScreenInfo", f.get_screen_info);
  library.bind("XRRFreeScreenConfigInfo", f.free_screen_config_info);
  library.bind("XRRConfigCurrentConfiguration", f.config_current_configuration);
  library.bind("XRRConfigSizes", f.config_sizes);
  library.bind("XRRConfigCurrentRate", f.config_current_rate);
  library.bind("XRRConfigRates", f.config_rates);
  library.bind("XRRSetScreenConfigAndRate", f.set_screen_config_and_rate);
  library.bind("XRRSetScreenConfig", f.set_screen_config);
  // Read after the last bind, so it covers the lookups as well.
  l.error = library.error();
  return l;
}

// Both accessors below go through this call, so table and error text describe the same load.
const FunctionTable<XrandrFunctions>& loaded() { return load_once<XrandrFunctions, load>(); }

}  // namespace

const XrandrFunctions* xrandr() { return loaded().usable(); }

const std::string& xrandr_load_error() { return loaded().error; }

}  // namespace numsieve::shell
