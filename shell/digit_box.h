#pragma once
// The digits-only input boxes of the input pages.

#include <QLineEdit>

namespace numsieve::shell {

// A box that takes only digits entered by the user (typed, pasted, dropped or
// committed by an input method), at most `max_length` of them. Texts set by
// the program (the example text of the 不定位 box) are not cut, as with a
// native digits-only box.
class DigitBox final : public QLineEdit {
  Q_OBJECT
 public:
  DigitBox(int max_length, QWidget* parent);
  int max_digits() const { return max_; }

 signals:
  void pressed();  // a mouse button went down in the box

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;

 private:
  void insert_digits(const QString& text);
  int max_;
};

}  // namespace numsieve::shell
