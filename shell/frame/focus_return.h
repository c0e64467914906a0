#pragma once
// The keyboard back to the main window after another window of the program
// closes. Without a window manager nothing hands the focus on when a dialog,
// a message box or a tool window (容错组, 对奖, 多方案合并) goes: the main
// window stayed inactive, and its shortcuts (Ctrl+K, Ctrl+Shift+R, F5 …) did
// nothing until the player clicked into it. When a window of the program
// hides and leaves no window of the program active, the main window is made
// active again (its last focused control takes the keyboard). Where the
// compositor decides (Wayland), the request is only a request.

#include <QObject>
#include <QPointer>

class QWidget;

namespace numsieve::shell {

class FocusReturn final : public QObject {
  Q_OBJECT
 public:
  // Watches every window of the application for `main`.
  explicit FocusReturn(QWidget& main);
  ~FocusReturn() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void give_back();

  QPointer<QWidget> main_;
  bool pending_ = false;
};

}  // namespace numsieve::shell
