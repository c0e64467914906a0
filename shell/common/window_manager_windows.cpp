#include "shell/common/window_manager.h"

// Windows: the system draws every ordinary window's title bar and close
// button itself; only the offscreen platform (the tests) has none.

#include <QGuiApplication>

namespace numsieve::shell {

bool system_decorates_windows() {
  return QGuiApplication::platformName() == QLatin1String("windows");
}

}  // namespace numsieve::shell
