/*
 * Keeps user input away from one widget tree by filtering events at the application object, so
 * that the widgets themselves need no code for it.
 */
#include "shell/common/input_blocker.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace numsieve::shell {

InputBlocker::InputBlocker(QWidget* root, QObject* parent) : QObject(parent), root_(root) {}

void InputBlocker::leave_open(QWidget* w) { open_.emplace_back(w); }

void InputBlocker::set_blocking(bool on) {
  // A repeated call must not reach Qt: installing a filter again moves it to the front of the
  // filters.
  if (blocking_ == on) return;
  blocking_ = on;
  if (on)
    QCoreApplication::instance()->installEventFilter(this);
  else
    QCoreApplication::instance()->removeEventFilter(this);
}

bool InputBlocker::inside_root(const QObject* o) const {
  const auto* w = qobject_cast<const QWidget*>(o);
  if (!w || !root_) return false;
  // The open controls are asked first, as they lie inside the root too. A QPointer turns null once
  // its widget is deleted.
  for (const QPointer<QWidget>& open : open_)
    if (open && (w == open || open->isAncestorOf(w))) return false;
  // isAncestorOf stops at window borders, so a dialog parented to the root still gets its input.
  return w == root_ || root_->isAncestorOf(w);
}

bool InputBlocker::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::Wheel:
    case QEvent::InputMethod:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::ContextMenu:
      if (inside_root(watched)) return true;
      break;
    default: break;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace numsieve::shell
