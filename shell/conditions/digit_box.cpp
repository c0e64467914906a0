#include "shell/conditions/digit_box.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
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

QString DigitBox::admitted(const QString& incoming) const {
  QString digits;
  for (QChar c : incoming)
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) digits += c;
  const qsizetype room = max_ - (text().size() - selectedText().size());
  return room <= 0 ? QString() : digits.left(room);
}

void DigitBox::insert_digits(const QString& text) {
  const QString digits = admitted(text);
  if (!digits.isEmpty()) insert(digits);
}

bool DigitBox::is_paste_action(const QAction* a) {
  // The menu names its entries only by their (translated) texts.
  return a->text().startsWith(QLineEdit::tr("&Paste"));
}

void DigitBox::contextMenuEvent(QContextMenuEvent* e) {
  QMenu* menu = createStandardContextMenu();
  // The menu's paste would hand the whole clipboard to the validator, which
  // refuses it outright when one character is not a digit.
  for (QAction* a : menu->actions()) {
    if (!is_paste_action(a)) continue;
    disconnect(a, &QAction::triggered, nullptr, nullptr);
    connect(a, &QAction::triggered, this,
            [this] { insert_digits(QApplication::clipboard()->text()); });
  }
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(e->globalPos());
}

void DigitBox::dropEvent(QDropEvent* e) {
  if (e->source() == this || !e->mimeData()->hasText() || isReadOnly())
    return QLineEdit::dropEvent(e);  // a move within the box keeps its digits
  deselect();
  setCursorPosition(cursorPositionAt(e->position().toPoint()));
  insert_digits(e->mimeData()->text());
  e->acceptProposedAction();
  setFocus(Qt::MouseFocusReason);
}

void DigitBox::inputMethodEvent(QInputMethodEvent* e) {
  if (e->commitString().isEmpty()) return QLineEdit::inputMethodEvent(e);
  QInputMethodEvent filtered(e->preeditString(), e->attributes());
  filtered.setCommitString(admitted(e->commitString()), e->replacementStart(),
                           e->replacementLength());
  QLineEdit::inputMethodEvent(&filtered);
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
