/*
 * Paints the program's decorations with QPainter, each function returning a finished picture of
 * its own. Flat surfaces get a vertical gradient; balls get a radial one whose centre lies up and
 * left, which makes them look round. The functions share no state, and sizes are plain pixels.
 */
#include "shell/common/pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace numsieve::shell {
namespace {

// A lottery ball with a digit, used as decoration on the welcome picture.
void draw_digit_ball(QPainter& p, QPointF centre, qreal r, QColor colour, QChar digit) {
  // The light sits a third of the radius up and left. With r = 20 the gradient reaches 26 pixels,
  // while the far rim is about 29 away, so the lower right edge has the plain darkest colour.
  QRadialGradient g(centre - QPointF(r / 3, r / 3), r * 1.3);
  g.setColorAt(0, Qt::white);
  g.setColorAt(0.35, colour.lighter(130));
  g.setColorAt(1, colour.darker(150));
  p.setPen(Qt::NoPen);
  p.setBrush(g);
  p.drawEllipse(centre, r, r);
  QFont f = p.font();
  // Set in pixels, not points, so the digit keeps its proportion to the ball at any screen
  // resolution.
  f.setPixelSize(static_cast<int>(r));
  f.setBold(true);
  p.setFont(f);
  p.setPen(Qt::white);
  p.drawText(QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r), Qt::AlignCenter, QString(digit));
}

}  // namespace

QImage welcome_background(int edition, QSize size) {
  // A new QImage holds undefined pixels; the sky fill below covers all of them.
  QImage pm(size, QImage::Format_RGB32);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient sky(0, 0, 0, size.height());
  // The two editions differ in their colour only.
  if (edition == 0) {
    sky.setColorAt(0, QColor(20, 60, 140));
    sky.setColorAt(1, QColor(120, 180, 240));
  } else {
    sky.setColorAt(0, QColor(110, 20, 30));
    sky.setColorAt(1, QColor(235, 140, 70));
  }
  p.fillRect(pm.rect(), sky);
  // Soft rings behind the text.
  p.setPen(QPen(QColor(255, 255, 255, 40), 2));
  p.setBrush(Qt::NoBrush);
  // Radii run from 40 to 180; what passes the picture's edge is clipped.
  for (int i = 0; i < 6; ++i)
    p.drawEllipse(QPointF(size.width() * 0.8, size.height() * 0.15), 40.0 + 28 * i, 40.0 + 28 * i);
  const QColor colours[] = {QColor(220, 30, 30), QColor(30, 120, 220), QColor(30, 160, 60)};
  const QString digits = QStringLiteral("369");
  // Centres at x = 44, 92 and 140 with a diameter of 40 leave gaps of 8 pixels. Colours and digits
  // share the index, so both need an entry for each ball.
  for (int i = 0; i < 3; ++i)
    draw_digit_ball(p, QPointF(44.0 + 48 * i, 44.0), 20, colours[i], digits[i]);
  return pm;
}

QPixmap select_all_ball(bool checked, int diameter) {
  QPixmap pm(diameter, diameter);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  // The 1-pixel pen straddles the outline. At diameter 20 the radius is 9.5, and the pen ends
  // exactly at 10.
  const qreal r = diameter / 2.0 - 0.5;
  const QPointF c(diameter / 2.0, diameter / 2.0);
  QRadialGradient g(c - QPointF(r / 3, r / 3), r * 1.4);
  if (checked) {
    g.setColorAt(0, QColor(120, 200, 120));
    g.setColorAt(1, QColor(0, 90, 0));
  } else {
    g.setColorAt(0, QColor(235, 255, 235));
    g.setColorAt(1, QColor(110, 220, 110));
  }
  p.setPen(QPen(QColor(0, 70, 0), 1));
  p.setBrush(g);
  p.drawEllipse(c, r, r);
  return pm;
}

QImage welcome_button_picture(int image, QSize size) {
  QImage pm(size, QImage::Format_ARGB32_Premultiplied);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient g(0, 0, 0, size.height());
  if (image == 0) {
    g.setColorAt(0, QColor(255, 250, 235));
    g.setColorAt(1, QColor(225, 200, 150));
  } else {
    g.setColorAt(0, QColor(255, 240, 120));
    g.setColorAt(1, QColor(240, 170, 40));
  }
  QPainterPath path;
  // The half-pixel inset keeps the border whole inside the picture.
  path.addRoundedRect(QRectF(0.5, 0.5, size.width() - 1.0, size.height() - 1.0), 6, 6);
  p.setPen(QPen(QColor(120, 60, 20), 1));
  p.setBrush(g);
  p.drawPath(path);
  return pm;
}

QIcon program_icon() {
  QPixmap pm(32, 32);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(200, 30, 40));
  p.drawRoundedRect(QRectF(1, 1, 30, 30), 6, 6);
  QFont f = p.font();
  f.setPixelSize(22);
  f.setBold(true);
  p.setFont(f);
  p.setPen(Qt::white);
  p.drawText(pm.rect(), Qt::AlignCenter, QStringLiteral("筛"));
  return QIcon(pm);
}

}  // namespace numsieve::shell
