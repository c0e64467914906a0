#pragma once
// Vertical scrolling of the condition frame by its scroll bar. The bar's
// position p puts the frame's top at 129 − p. A wheel turned over the bar
// moves the position by its whole notches (positive away from the user),
// one pixel per notch. A wheel turned over the frame itself scrolls it the
// way the desktop does elsewhere: about one row per notch (the desktop's
// wheel setting scales it), wheel away from the user shows the rows above,
// through the same bar position.

#include <QObject>

class QScrollBar;
class QWidget;

namespace numsieve::shell {

class PanelScroll final : public QObject {
  Q_OBJECT
 public:
  PanelScroll(QScrollBar* bar, QWidget* condition_frame, QObject* parent);

  // Pixels the frame moves for one notch of the wheel over it.
  static int frame_wheel_step();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void follow_bar(int position);

  QScrollBar* bar_;
  QWidget* frame_;
  int pending_ = 0;  // wheel over the frame: eighths of a degree × step not yet moved
};

}  // namespace numsieve::shell
