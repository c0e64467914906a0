#include "shell/digit_box.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>

namespace numsieve::shell {

DigitBox::DigitBox(int max_length, QWidget* parent) : QLineEdit(parent), max_(max_length) {}

void DigitBox::insert_digits(const QString& text) {
  QString digits;
  for (QChar c : text)
    if (c.isDigit() && c.unicode() < 128) digits += c;
  const qsizetype room = max_ - (this->text().size() - selectedText().size());
  if (room <= 0 || digits.isEmpty()) return;
  insert(digits.left(room));
}

void DigitBox::keyPressEvent(QKeyEvent* e) {
  if (e->matches(QKeySequence::Paste)) {
    insert_digits(QApplication::clipboard()->text());
    return;
  }
  const QString t = e->text();
  const bool printable = !t.isEmpty() && t.at(0).isPrint();
  if (printable && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
    insert_digits(t);  // drops what is not a digit or does not fit
    return;
  }
  QLineEdit::keyPressEvent(e);
}

void DigitBox::mousePressEvent(QMouseEvent* e) {
  emit pressed();
  QLineEdit::mousePressEvent(e);
}

}  // namespace numsieve::shell
