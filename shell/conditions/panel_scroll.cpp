#include "shell/conditions/panel_scroll.h"

#include <QApplication>
#include <QFocusEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>

#include "shell/frame/frame_layout.h"

namespace numsieve::shell {
namespace {

constexpr int kRowPitch = 22;  // one row of condition buttons

}  // namespace

PanelScroll::PanelScroll(QScrollBar* bar, QWidget* condition_frame, QObject* parent)
    : QObject(parent),
      bar_(bar),
      frame_(condition_frame),
      canvas_(condition_frame->parentWidget()) {
  bar_->setRange(0, scroll_maximum(bar_->geometry().bottom() + 1));
  bar_->setSingleStep(kRowPitch);
  bar_->setPageStep(10 * kRowPitch);
  connect(bar_, &QAbstractSlider::valueChanged, this, &PanelScroll::follow_bar);
  // The player's own scrolling keeps the panel where it goes.
  connect(bar_, &QAbstractSlider::valueChanged, this, [this] {
    if (!focus_scrolling_) before_focus_ = -1;
  });
  connect(qApp, &QApplication::focusChanged, this, &PanelScroll::focus_moved);
  bar_->installEventFilter(this);
  frame_->installEventFilter(this);
  if (canvas_) canvas_->installEventFilter(this);
  // The focus arriving anywhere in the rows (their controls are many, and
  // made after this).
  qApp->installEventFilter(this);
  follow_bar(bar_->value());
}

void PanelScroll::set_view(int top, int bottom) {
  view_top_ = top;
  view_bottom_ = bottom;
}

void PanelScroll::set_passed_over(std::function<bool(const QWidget*)> passed_over) {
  passed_over_ = std::move(passed_over);
}

void PanelScroll::focus_came(QWidget* w, Qt::FocusReason reason) {
  const bool by_tab = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason;
  if (by_tab && passed_over_ && passed_over_(w)) {
    // On to the next control in the same direction that is not passed over.
    const bool forward = reason == Qt::TabFocusReason;
    QWidget* next = w;
    for (int guard = 0; guard < 5000; ++guard) {
      next = forward ? next->nextInFocusChain() : next->previousInFocusChain();
      if (!next || next == w) return;
      if (!(next->focusPolicy() & Qt::TabFocus) || !next->isVisible() || !next->isEnabled())
        continue;
      if (passed_over_(next)) continue;
      if (next->window() != w->window()) continue;
      next->setFocus(reason);
      return;
    }
    return;
  }
  // Into the band where rows show.
  const QRect r(w->mapTo(canvas_, QPoint(0, 0)), w->size());
  if (r.top() < view_top_)
    scroll_for_focus(bar_->value() - (view_top_ - r.top()));
  else if (r.bottom() >= view_bottom_)
    scroll_for_focus(bar_->value() + (r.bottom() + 1 - view_bottom_));
}

void PanelScroll::scroll_for_focus(int value) {
  if (before_focus_ < 0) before_focus_ = bar_->value();
  focus_scrolling_ = true;
  bar_->setValue(value);
  focus_scrolling_ = false;
}

void PanelScroll::focus_moved(QWidget* old, QWidget* now) {
  if (!frame_ || !bar_) return;
  const bool was_in = old && frame_->isAncestorOf(old);
  const bool is_in = now && frame_->isAncestorOf(now);
  if (!was_in || is_in || before_focus_ < 0) return;
  focus_scrolling_ = true;
  bar_->setValue(before_focus_);
  focus_scrolling_ = false;
  before_focus_ = -1;
}

int PanelScroll::frame_wheel_step() {
  // Three lines a notch is the usual desktop setting; that is one row here.
  return std::max(1, kRowPitch * QApplication::wheelScrollLines() / 3);
}

void PanelScroll::follow_bar(int position) {
  frame_->move(frame_->x(), condition_top_for(position));
}

bool PanelScroll::over_panel(const QPointF& at) const {
  // Left of the bar and below the frame's own top: the rows and the free
  // space beside and below them (never the result pages on the right).
  return at.x() < bar_->geometry().left() && at.y() >= frame::kConditionTop;
}

void PanelScroll::scroll_panel(const QWheelEvent& wheel) {
  int pixels = 0;
  if (!wheel.pixelDelta().isNull()) {
    pixels = -wheel.pixelDelta().y();  // a touchpad says how far itself
  } else {
    pending_ += wheel.angleDelta().y() * frame_wheel_step();
    pixels = -(pending_ / 120);
    pending_ %= 120;
  }
  if (pixels != 0) bar_->setValue(bar_->value() + pixels);
}

bool PanelScroll::eventFilter(QObject* watched, QEvent* event) {
  if (!frame_ || !bar_) return QObject::eventFilter(watched, event);
  if (event->type() == QEvent::FocusIn && watched->isWidgetType() &&
      frame_->isAncestorOf(static_cast<QWidget*>(watched))) {
    focus_came(static_cast<QWidget*>(watched), static_cast<QFocusEvent*>(event)->reason());
    return QObject::eventFilter(watched, event);
  }
  if (event->type() != QEvent::Wheel) return QObject::eventFilter(watched, event);
  auto* wheel = static_cast<QWheelEvent*>(event);
  if (watched == bar_) {
    // Notches added to the position, parts of a notch kept for the next
    // event; the bar clamps it.
    bar_->setValue(bar_->value() + bar_pending_.take(wheel->angleDelta().y()));
    follow_bar(bar_->value());
    return true;
  }
  if (watched == frame_ || (watched == canvas_ && over_panel(wheel->position()))) {
    scroll_panel(*wheel);
    return true;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace numsieve::shell
