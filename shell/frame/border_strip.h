#pragma once
// 左边框, 右边框 and 底边框: thin picture strips along the window's sides and
// bottom. They take mouse presses and do nothing with them.

#include <QWidget>

namespace numsieve::shell {

class BorderStrip final : public QWidget {
  Q_OBJECT
 public:
  BorderStrip(const QString& name, bool vertical, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;

 private:
  bool vertical_;
};

}  // namespace numsieve::shell
