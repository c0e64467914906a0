/*
 * Paints the frame's pictures in memory with QPainter, so no image files are read. The public
 * functions share one path: take a transparent pixmap of the wanted size, paint a gradient or
 * plate on it, add a line glyph where there is one, and return the pixmap by value. Nothing is
 * kept between calls, so a new size or state means drawing again. QPixmap needs a running
 * QGuiApplication.
 */
#include "shell/frame/frame_pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace numsieve::shell {
namespace {

const QColor kDeep(28, 78, 150);
const QColor kMid(62, 128, 205);
// Same value as kBackground in main_window.cpp: the result header's gradient ends in the window's
// own colour.
const QColor kLight(193, 225, 255);

// A new QPixmap holds undefined pixels; the fill keeps the corners outside rounded plates
// see-through.
QPixmap blank(QSize size) {
  QPixmap pm(size);
  pm.fill(Qt::transparent);
  return pm;
}

// Only the centre of `r` counts: offsets are fixed pixels, so a larger rectangle does not enlarge
// the mark. Pen and brush stay changed on return.
void glyph(QPainter& p, ToolGlyph g, const QRectF& r) {
  p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  const QPointF c = r.center();
  switch (g) {
    case ToolGlyph::run:  // a magnifier over the numbers
      p.drawEllipse(QPointF(c.x() - 3, c.y() - 3), 8, 8);
      p.drawLine(QPointF(c.x() + 3, c.y() + 3), QPointF(c.x() + 10, c.y() + 10));
      break;
    case ToolGlyph::save: {  // a disk
      const QRectF d(c.x() - 10, c.y() - 10, 20, 20);
      p.drawRoundedRect(d, 2, 2);
      p.drawRect(QRectF(c.x() - 5, c.y() - 10, 10, 6));
      p.drawLine(QPointF(c.x() - 6, c.y() + 5), QPointF(c.x() + 6, c.y() + 5));
      break;
    }
    case ToolGlyph::keep_aside:  // a tray with an arrow into it
      p.drawLine(QPointF(c.x(), c.y() - 11), QPointF(c.x(), c.y() + 2));
      p.drawLine(QPointF(c.x() - 5, c.y() - 3), QPointF(c.x(), c.y() + 2));
      p.drawLine(QPointF(c.x() + 5, c.y() - 3), QPointF(c.x(), c.y() + 2));
      p.drawPolyline(QPolygonF({QPointF(c.x() - 11, c.y()), QPointF(c.x() - 11, c.y() + 9),
                                QPointF(c.x() + 11, c.y() + 9), QPointF(c.x() + 11, c.y())}));
      break;
    case ToolGlyph::reset:  // a circular arrow
      // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock. This
      // one runs from 60 to 350 degrees, and the arrow head sits at its 60 degree end.
      p.drawArc(QRectF(c.x() - 9, c.y() - 9, 18, 18), 60 * 16, 290 * 16);
      p.drawLine(QPointF(c.x() + 5, c.y() - 8), QPointF(c.x() + 9, c.y() - 12));
      p.drawLine(QPointF(c.x() + 5, c.y() - 8), QPointF(c.x() + 10, c.y() - 5));
      break;
    case ToolGlyph::tutorial:  // a screen with a play mark
      p.drawRoundedRect(QRectF(c.x() - 12, c.y() - 9, 24, 18), 3, 3);
      // Filled without a pen, since the 3 pixel round outline would swell the small triangle.
      p.setBrush(Qt::white);
      p.setPen(Qt::NoPen);
      p.drawPolygon(QPolygonF({QPointF(c.x() - 3, c.y() - 5), QPointF(c.x() - 3, c.y() + 5),
                               QPointF(c.x() + 5, c.y())}));
      break;
    case ToolGlyph::exit:  // a power mark
      // From 120 through 300 degrees to 60, which leaves a 60 degree gap at the top for the
      // upright line.
      p.drawArc(QRectF(c.x() - 10, c.y() - 9, 20, 20), 120 * 16, 300 * 16);
      p.drawLine(QPointF(c.x(), c.y() - 12), QPointF(c.x(), c.y() - 1));
      break;
  }
}

}  // namespace

QPixmap title_strip_picture(QSize size) {
  QPixmap pm = blank(size);
  QPainter p(&pm);
  QLinearGradient g(0, 0, 0, size.height());
  g.setColorAt(0, kMid);
  g.setColorAt(1, kDeep);
  p.fillRect(pm.rect(), g);
  // A light rule along the bottom edge, where the panel begins.
  p.fillRect(0, size.height() - 2, size.width(), 2, kLight.darker(115));
  // Faint bands behind the title line.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 255, 255, 18));
  // Centres lie on the bottom edge, so only upper halves show. Steps of 90 are less than the 240
  // width, so neighbours overlap and the tint builds up.
  for (int x = size.width() / 2; x < size.width() + 200; x += 90)
    p.drawEllipse(QPoint(x, size.height()), 120, 60);
  return pm;
}

QPixmap tool_button_picture(ToolGlyph g, bool lit) {
  QPixmap pm = blank(QSize(46, 46));
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient fill(0, 2, 0, 44);
  fill.setColorAt(0, lit ? QColor(120, 190, 255) : QColor(88, 150, 222));
  fill.setColorAt(1, lit ? QColor(40, 110, 200) : QColor(30, 86, 165));
  p.setPen(QPen(QColor(220, 238, 255, lit ? 255 : 150), 1.5));
  p.setBrush(fill);
  p.drawRoundedRect(QRectF(2, 2, 42, 42), 9, 9);
  glyph(p, g, QRectF(2, 2, 42, 42));
  return pm;
}

QPixmap window_button_picture(WindowGlyph g, QSize size, bool lit) {
  QPixmap pm = blank(size);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  const bool close = g == WindowGlyph::close;
  p.setPen(Qt::NoPen);
  // Unlit, the brush has zero alpha and only the glyph shows.
  p.setBrush(lit ? (close ? QColor(215, 45, 45) : QColor(110, 170, 235)) : QColor(0, 0, 0, 0));
  p.drawRoundedRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1), 3, 3);
  p.setPen(QPen(Qt::white, 1.6));
  p.setBrush(Qt::NoBrush);
  // Dividing by 2.0 keeps the half pixel of odd sizes: 31 gives 15.5.
  const QPointF c(size.width() / 2.0, size.height() / 2.0);
  switch (g) {
    case WindowGlyph::minimise:
      p.drawLine(QPointF(c.x() - 5, c.y() + 4), QPointF(c.x() + 5, c.y() + 4));
      break;
    case WindowGlyph::maximise: p.drawRect(QRectF(c.x() - 5, c.y() - 5, 10, 9)); break;
    case WindowGlyph::restore:
      p.drawRect(QRectF(c.x() - 6, c.y() - 2, 8, 7));
      // Only the visible edges of the rear window: the line starts on the front one's top edge and
      // ends on its right edge.
      p.drawPolyline(QPolygonF({QPointF(c.x() - 3, c.y() - 2), QPointF(c.x() - 3, c.y() - 5),
                                QPointF(c.x() + 5, c.y() - 5), QPointF(c.x() + 5, c.y() + 2),
                                QPointF(c.x() + 2, c.y() + 2)}));
      break;
    case WindowGlyph::close:
      p.drawLine(QPointF(c.x() - 5, c.y() - 5), QPointF(c.x() + 5, c.y() + 5));
      p.drawLine(QPointF(c.x() + 5, c.y() - 5), QPointF(c.x() - 5, c.y() + 5));
      break;
  }
  return pm;
}

QPixmap border_picture(QSize size, bool vertical) {
  QPixmap pm = blank(size);
  QPainter p(&pm);
  // The gradient runs across the strip's thickness: an 11 pixel wide side strip is darkest at x =
  // 5.5 and lighter at both edges.
  QLinearGradient g(0, 0, vertical ? size.width() : 0, vertical ? 0 : size.height());
  g.setColorAt(0, kMid);
  g.setColorAt(0.5, kDeep);
  g.setColorAt(1, kMid);
  p.fillRect(pm.rect(), g);
  return pm;
}

QPixmap result_header_picture(QSize size) {
  QPixmap pm = blank(size);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient g(0, 0, 0, size.height());
  g.setColorAt(0, QColor(232, 244, 255));
  g.setColorAt(1, kLight);
  p.setPen(QPen(kMid, 1));
  p.setBrush(g);
  // The half pixel inset puts the 1 pixel outline on whole pixels, inside the picture.
  p.drawRoundedRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1), 5, 5);
  return pm;
}

}  // namespace numsieve::shell
