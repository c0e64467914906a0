/*
 * Checks the libXrandr function table in three steps (load error, absent table, null entry) and
 * returns the first failure as text.
 */
#include "shell/frame/tests/display_library.h"
#include "shell/frame/xrandr_library.h"

namespace numsieve::shell {

QString display_library_missing() {
  if (!xrandr_load_error().empty()) return QString::fromStdString(xrandr_load_error());
  const XrandrFunctions* rr = xrandr();
  if (!rr) return QStringLiteral("no table");
  const bool all = rr->query_extension && rr->get_screen_info && rr->free_screen_config_info &&
                   rr->config_current_configuration && rr->config_sizes &&
                   rr->config_current_rate && rr->config_rates && rr->set_screen_config_and_rate &&
                   rr->set_screen_config;
  // One null pointer fails the whole table, and unlike the Windows check the text does not name
  // it.
  return all ? QString() : QStringLiteral("a function is missing");
}

}  // namespace numsieve::shell
