/*
 * Paints a strip with a picture made for its current size and direction, and accepts mouse presses
 * so that Qt does not pass them to the parent.
 */
#include "shell/frame/border_strip.h"

#include <QMouseEvent>
#include <QPainter>

#include "shell/frame/frame_pictures.h"

namespace numsieve::shell {

BorderStrip::BorderStrip(const QString& name, bool vertical, QWidget* parent)
    : QWidget(parent), vertical_(vertical) {
  setObjectName(name);
}

void BorderStrip::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawPixmap(0, 0, border_picture(size(), vertical_));
}

void BorderStrip::mousePressEvent(QMouseEvent* e) { e->accept(); }

}  // namespace numsieve::shell
