#include "shell/frame/focus_return.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace numsieve::shell {

FocusReturn::FocusReturn(QWidget& main) : QObject(&main), main_(&main) {
  qApp->installEventFilter(this);
}

FocusReturn::~FocusReturn() {
  if (qApp) qApp->removeEventFilter(this);
}

bool FocusReturn::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Hide && watched->isWidgetType() && watched != main_) {
    auto* w = static_cast<QWidget*>(watched);
    const Qt::WindowType type = w->windowType();
    // Dialogs, message boxes and tool windows; never menus and tool tips,
    // which hide all the time without taking the keyboard.
    if (w->isWindow() && (type == Qt::Dialog || type == Qt::Window || type == Qt::Tool) &&
        !pending_) {
      pending_ = true;
      // Once the window is gone (a modal dialog's exec() has returned).
      QTimer::singleShot(0, this, &FocusReturn::give_back);
    }
  }
  return QObject::eventFilter(watched, event);
}

void FocusReturn::give_back() {
  pending_ = false;
  if (!main_ || !main_->isVisible() || main_->isMinimized()) return;
  // Another window of the program still has the keyboard: it keeps it.
  if (QWidget* active = QApplication::activeWindow(); active && active->isVisible()) return;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w != main_ && w->isVisible() && w->isModal()) return;  // a dialog still open
  main_->activateWindow();
}

}  // namespace numsieve::shell
