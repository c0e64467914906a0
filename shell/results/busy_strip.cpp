/*
 * Draws slanted bands that drift to the right while the widget is visible; showing starts the
 * timer and hiding stops it.
 */
#include "shell/results/busy_strip.h"

#include <QPainter>
#include <QTimerEvent>

namespace numsieve::shell {

BusyStrip::BusyStrip(QWidget* parent) : QWidget(parent) { setFixedHeight(8); }

void BusyStrip::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), QColor(230, 240, 255));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(40, 110, 220));
  const int h = height();
  // Starts two heights left of the edge so that bands slide in without a gap.
  for (int x = -2 * h + phase_; x < width(); x += 3 * h) {
    const QPointF band[4] = {QPointF(x, h), QPointF(x + h, 0), QPointF(x + 2 * h, 0),
                             QPointF(x + h, h)};
    p.drawPolygon(band, 4);
  }
}

void BusyStrip::timerEvent(QTimerEvent* e) {
  if (e->timerId() != timer_) return;
  // Wraps after one band spacing: at height 8 that is 24 pixels, or 12 ticks.
  phase_ = (phase_ + 2) % (3 * height());
  update();
}

void BusyStrip::showEvent(QShowEvent*) {
  if (!timer_) timer_ = startTimer(40);
}

void BusyStrip::hideEvent(QHideEvent*) {
  if (timer_) killTimer(timer_);
  timer_ = 0;
}

}  // namespace numsieve::shell
