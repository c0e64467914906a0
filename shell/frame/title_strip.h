#pragma once
// 顶边标题: the picture strip along the top of the main window. Pressing the
// left mouse button on it moves the window with the mouse: through the
// platform's own window move where it offers one (a window manager on X11,
// the compositor on Wayland), else by following the mouse until the button
// is released (X11 without a window manager; never on Wayland, where a
// window cannot place itself).

#include <QPixmap>
#include <QPoint>
#include <QWidget>

namespace numsieve::shell {

// Starts the platform's own move of the window `top` by the mouse; false when
// the platform has none (title_strip_posix.cpp: QWindow::startSystemMove;
// title_strip_windows.cpp: the system command "move" with the caption hit
// code, 0xF012).
bool start_platform_move(QWidget* top);

class TitleStrip final : public QWidget {
  Q_OBJECT
 public:
  explicit TitleStrip(QWidget* parent);

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  QPixmap picture_;
  bool following_ = false;  // the fallback move is running
  QPoint grab_;             // mouse position in the window at the press
};

}  // namespace numsieve::shell
