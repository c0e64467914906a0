#include "shell/digit_box.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QValidator>

namespace numsieve::shell {

namespace {

// Refuses any edit that would leave a character other than 0..9 or more than
// `max` of them. Key presses are filtered before they get here; the
// validator covers the ways text enters without a key press: the context
// menu's paste, a drop and the text an input method commits. Texts the
// program sets (the example text of the 不定位 box) are not validated.
class DigitsValidator final : public QValidator {
 public:
  DigitsValidator(int max, QObject* parent) : QValidator(parent), max_(max) {}

  State validate(QString& input, int&) const override {
    if (input.size() > max_) return Invalid;
    for (QChar c : input)
      if (c < QLatin1Char('0') || c > QLatin1Char('9')) return Invalid;
    return Acceptable;
  }

 private:
  int max_;
};

}  // namespace

DigitBox::DigitBox(int max_length, QWidget* parent) : QLineEdit(parent), max_(max_length) {
  setValidator(new DigitsValidator(max_length, this));
}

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
