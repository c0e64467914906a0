#include "shell/frame/title_strip.h"

#include <QMouseEvent>
#include <QPainter>

#include "shell/common/window_platform.h"
#include "shell/frame/frame_pictures.h"

namespace numsieve::shell {

TitleStrip::TitleStrip(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("顶边标题"));
}

void TitleStrip::resizeEvent(QResizeEvent*) { picture_ = title_strip_picture(size()); }

void TitleStrip::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawPixmap(0, 0, picture_);
}

void TitleStrip::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return QWidget::mousePressEvent(e);
  QWidget* top = window();
  if (top->isMaximized()) return;  // a maximised window stays where it is
  if (start_platform_move(top)) return;
  // On Wayland only the compositor moves a window: when it does not take
  // the press, the window stays (a move of our own would be ignored).
  if (on_wayland()) return;
  // No window manager to do it: follow the mouse ourselves.
  following_ = true;
  grab_ = e->globalPosition().toPoint() - top->frameGeometry().topLeft();
}

void TitleStrip::mouseMoveEvent(QMouseEvent* e) {
  if (following_ && (e->buttons() & Qt::LeftButton))
    window()->move(e->globalPosition().toPoint() - grab_);
}

void TitleStrip::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) following_ = false;
  QWidget::mouseReleaseEvent(e);
}

}  // namespace numsieve::shell
