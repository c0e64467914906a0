#include "shell/conditions/panel_scroll.h"

#include <QApplication>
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
  bar_->installEventFilter(this);
  frame_->installEventFilter(this);
  if (canvas_) canvas_->installEventFilter(this);
  follow_bar(bar_->value());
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
