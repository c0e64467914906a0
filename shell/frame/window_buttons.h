#pragma once
// 控制按钮框: the minimise, maximise/restore and close buttons of the
// frameless main window.

#include <QWidget>

class QAbstractButton;

namespace numsieve::shell {

class WindowButtons final : public QWidget {
  Q_OBJECT
 public:
  explicit WindowButtons(QWidget* parent);

  QAbstractButton* minimise_button() const { return min_; }
  QAbstractButton* maximise_button() const { return max_; }
  QAbstractButton* close_button() const { return close_; }

  // Shows the restore picture while the window is maximised.
  void show_window_state(Qt::WindowStates state);

 signals:
  void close_requested();

 private:
  QAbstractButton* min_;
  QAbstractButton* max_;
  QAbstractButton* close_;
};

}  // namespace numsieve::shell
