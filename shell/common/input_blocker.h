#pragma once
// While the program works on something the panel must not change under it
// (a run or an import over a large base set), user input to a window's
// controls is dropped: clicks, keys, wheel turns, drops and shortcuts. The
// window still paints, and the controls left open (the window buttons)
// still answer.

#include <QObject>
#include <QPointer>
#include <vector>

class QWidget;

namespace numsieve::shell {

class InputBlocker final : public QObject {
  Q_OBJECT
 public:
  // Input to `root` and everything inside it is dropped while blocking.
  explicit InputBlocker(QWidget* root, QObject* parent = nullptr);
  // Controls under `root` that keep answering.
  void leave_open(QWidget* w);
  void set_blocking(bool on);
  bool blocking() const { return blocking_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool inside_root(const QObject* o) const;
  QPointer<QWidget> root_;
  std::vector<QPointer<QWidget>> open_;
  bool blocking_ = false;
};

}  // namespace numsieve::shell
