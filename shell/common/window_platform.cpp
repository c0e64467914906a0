#include "shell/common/window_platform.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "shell/common/window_manager.h"

namespace numsieve::shell {

bool on_wayland() {
  // "wayland", or a variant of the plugin such as "wayland-egl".
  return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

bool centre_on_screen(QWidget& w) {
  // A Wayland client has no say in where its window goes: a position asked
  // for is kept by Qt as if it were taken, though the compositor never sees
  // it. Asking for none keeps what the window reports true.
  if (on_wayland()) return false;
  const QScreen* s = w.screen();
  if (!s) return false;
  const QRect g = usable_area(*s);
  w.move(g.x() + (g.width() - w.width()) / 2, g.y() + (g.height() - w.height()) / 2);
  return true;
}

QRect usable_area(const QScreen& screen) {
  const QRect area = screen.availableGeometry();
  return area.isEmpty() ? screen.geometry() : area;
}

namespace {

std::optional<bool> g_decorates_for_tests;

}  // namespace

bool window_manager_decorates() {
  if (g_decorates_for_tests) return *g_decorates_for_tests;
  static const bool decorates = [] {
    if (on_wayland()) return true;
    return system_decorates_windows();
  }();
  return decorates;
}

void set_window_manager_decorates_for_tests(std::optional<bool> answer) {
  g_decorates_for_tests = answer;
}

}  // namespace numsieve::shell
