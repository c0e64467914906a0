#pragma once
// "The first time the window comes to the front": its first activation. On
// X11 without a window manager no window is ever activated (nothing hands
// out the focus), so there it is the first time the window is shown; the
// same on the offscreen platform, where either may come first. Whichever
// comes first counts, once.

#include <QObject>
#include <functional>

class QWidget;

namespace numsieve::shell {

class FirstInFront final : public QObject {
 public:
  // Calls `then` (queued, after the event has been handled) the first time
  // `window` is in front; the watcher belongs to `window`.
  FirstInFront(QWidget& window, std::function<void()> then);
  bool happened() const { return happened_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget& window_;
  std::function<void()> then_;
  bool happened_ = false;
};

}  // namespace numsieve::shell
