#pragma once
// The thin busy strip shown on the result page while a selection runs: a
// band of moving stripes, drawn by the program itself.

#include <QWidget>

namespace numsieve::shell {

class BusyStrip final : public QWidget {
  Q_OBJECT
 public:
  explicit BusyStrip(QWidget* parent);
  QSize sizeHint() const override { return {200, 8}; }

 protected:
  void paintEvent(QPaintEvent*) override;
  void timerEvent(QTimerEvent*) override;
  void showEvent(QShowEvent*) override;
  void hideEvent(QHideEvent*) override;

 private:
  int phase_ = 0;
  int timer_ = 0;
};

}  // namespace numsieve::shell
