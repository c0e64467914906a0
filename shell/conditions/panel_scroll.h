#pragma once
// Vertical scrolling of the condition frame by its scroll bar. The bar's
// position p puts the frame's top at 129 − p; the layout sets the last
// position so that the last row ends at the bottom of the view. A wheel
// turned over the bar moves the position by its notches (positive away from
// the user), one pixel per notch; parts of a notch add up over events. A
// wheel turned anywhere over the panel (its rows, or the free space around
// them left of the bar) scrolls it the way the desktop does elsewhere: about
// one row per notch (the desktop's wheel setting scales it), wheel away from
// the user shows the rows above, through the same bar position.

#include <QObject>

#include "shell/frame/frame_layout.h"

class QPointF;
class QScrollBar;
class QWheelEvent;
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
  void scroll_panel(const QWheelEvent& wheel);
  bool over_panel(const QPointF& at_in_canvas) const;

  QScrollBar* bar_;
  QWidget* frame_;
  QWidget* canvas_;  // the frame's parent: the free space around the rows
  int pending_ = 0;  // wheel over the panel: eighths of a degree × step not yet moved
  WheelRemainder bar_pending_;
};

}  // namespace numsieve::shell
