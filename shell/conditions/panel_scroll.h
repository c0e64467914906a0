#pragma once
// Vertical scrolling of the condition frame by its scroll bar. The bar's
// position p puts the frame's top at 129 − p; the layout sets the last
// position so that the last row ends at the bottom of the view. A wheel
// turned over the bar moves the position by its notches (positive away from
// the user), one pixel per notch; parts of a notch add up over events. A
// wheel turned anywhere over the panel (its rows, or the free space around
// them left of the bar) scrolls it the way the desktop does elsewhere: about
// one row per notch (the desktop's wheel setting scales it), wheel away from
// the user shows the rows above, through the same bar position. The
// keyboard never rests on a control out of sight: a row's control that takes
// the focus is scrolled into view, and one under the input page is passed
// over by Tab. When the keyboard leaves the rows again, the panel goes back
// to where the player had it (unless the player scrolled it meanwhile).

#include <QObject>
#include <QPointer>
#include <functional>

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

  // Where rows can be seen (canvas pixels, top and bottom edge): below the
  // type rows, or below the input page while one shows, down to the bottom
  // strip (or a strip above it). A control of a row that takes the keyboard
  // is scrolled into this band.
  void set_view(int top, int bottom);
  // Controls of rows that no scrolling can bring out (under the input
  // page): Tab and Shift+Tab pass over them to the next control.
  void set_passed_over(std::function<bool(const QWidget*)> passed_over);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void follow_bar(int position);
  void scroll_panel(const QWheelEvent& wheel);
  bool over_panel(const QPointF& at_in_canvas) const;
  void focus_came(QWidget* w, Qt::FocusReason reason);
  void focus_moved(QWidget* old, QWidget* now);
  void scroll_for_focus(int value);

  // Guarded: the application's focus and events reach this while the
  // window is being taken down, after the rows may already be gone.
  QPointer<QScrollBar> bar_;
  QPointer<QWidget> frame_;
  QWidget* canvas_;  // the frame's parent: the free space around the rows
  int pending_ = 0;  // wheel over the panel: eighths of a degree × step not yet moved
  WheelRemainder bar_pending_;
  int view_top_ = frame::kConditionTop;
  int view_bottom_ = 1 << 20;
  std::function<bool(const QWidget*)> passed_over_;
  int before_focus_ = -1;         // the position before the keyboard scrolled, or -1
  bool focus_scrolling_ = false;  // the bar moves for the keyboard, not the player
};

}  // namespace numsieve::shell
