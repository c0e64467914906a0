/*
 * Filters one window's events and calls the stored function once, at its first activation, or its
 * first show where no window manager decorates it.
 */
#include "shell/common/first_in_front.h"

#include <QEvent>
#include <QWidget>

#include "shell/common/window_platform.h"

namespace numsieve::shell {

FirstInFront::FirstInFront(QWidget& window, std::function<void()> then)
    : QObject(&window), window_(window), then_(std::move(then)) {
  window_.installEventFilter(this);
}

bool FirstInFront::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &window_ && !happened_ &&
      (event->type() == QEvent::WindowActivate ||
       (event->type() == QEvent::Show && !window_manager_decorates()))) {
    // Set before the call is queued, so a later event cannot queue another.
    happened_ = true;
    window_.removeEventFilter(this);
    QMetaObject::invokeMethod(
        this, [this] { then_(); }, Qt::QueuedConnection);
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace numsieve::shell
