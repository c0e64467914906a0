#pragma once
// The digits-only input boxes of the input pages.

#include <QLineEdit>

class QAction;

namespace numsieve::shell {

// A box that takes only digits entered by the user, at most `max_length` of
// them. Every way in (a key, Ctrl+V, the context menu's paste, a drop, the
// text an input method commits) passes the same filter: the ASCII digits of
// what arrives, as many as there is room for; the rest is dropped. Texts set
// by the program (the example text of the 不定位 box) are not cut, as with a
// native digits-only box.
class DigitBox final : public QLineEdit {
  Q_OBJECT
 public:
  DigitBox(int max_length, QWidget* parent);
  int max_digits() const { return max_; }
  // True for the Paste entry of the box's context menu.
  static bool is_paste_action(const QAction* a);

 signals:
  void pressed();  // a mouse button went down in the box

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;
  void dropEvent(QDropEvent* e) override;
  void inputMethodEvent(QInputMethodEvent* e) override;

 private:
  // The part of `incoming` that may enter in place of the selection.
  QString admitted(const QString& incoming) const;
  void insert_digits(const QString& text);
  int max_;
};

}  // namespace numsieve::shell
