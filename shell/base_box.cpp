#include "shell/base_box.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>

#include "panel/panel_model.h"
#include "shell/full_width.h"

namespace numsieve::shell {

BaseBox::BaseBox(QWidget* parent) : QPlainTextEdit(parent) {}

qsizetype BaseBox::model_size(QStringView text) {
  qsizetype n = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    if (c == u'\n') n += 2;  // CR LF in the model
    else if (c < 0x80) n += 1;
    else if (c < 0x800) n += 2;
    else if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
      n += 4;
      ++i;
    } else n += 3;
  }
  return n;
}

QString BaseBox::break_long_lines(QString text) {
  const auto is_digit = [](QChar c) { return c >= u'0' && c <= u'9'; };
  QString out;
  qsizetype line_start = 0;  // in `text`
  qsizetype copied = 0;      // text[0, copied) is in `out`
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == u'\n') {
      line_start = i + 1;
      continue;
    }
    if (i - line_start < kLineChars) continue;
    // The line is too long at i: find the last non-digit after line_start.
    qsizetype at = i;
    while (at > line_start && is_digit(text[at])) --at;
    if (at == line_start && is_digit(text[at])) {  // one run of digits: left whole
      line_start = i;
      continue;
    }
    if (out.isEmpty()) out.reserve(text.size() + text.size() / kLineChars + 1);
    // A space or tab becomes the break; another separator keeps its place
    // and the break follows it.
    const bool blank = text[at] == u' ' || text[at] == u'\t';
    out.append(QStringView(text).mid(copied, blank ? at - copied : at + 1 - copied));
    out.append(u'\n');
    copied = at + 1;
    line_start = at + 1;
  }
  if (copied == 0) return text;
  out.append(QStringView(text).mid(copied));
  return out;
}

void BaseBox::replace_text(const QString& text) {
  QTextDocument* doc = document();
  doc->clearUndoRedoStacks();
  QTextCursor c(doc);
  c.beginEditBlock();
  c.select(QTextCursor::Document);
  c.insertText(text);
  c.endEditBlock();
  // The caret goes to the start, as for a text shown afresh.
  QTextCursor start(doc);
  setTextCursor(start);
}

void BaseBox::show_text(const QString& text) { setPlainText(text); }

void BaseBox::insertFromMimeData(const QMimeData* source) {
  if (!source || !source->hasText()) return;
  const QString text = break_long_lines(fold_full_width(source->text()));
  // What the box would hold: the text around the selection plus the new text.
  // Counted exactly only when a cheap upper bound passes the cap.
  const auto cap = static_cast<qsizetype>(panel::kBaseTextMax);
  const qsizetype kept = document()->characterCount() - textCursor().selectedText().size();
  if ((kept + text.size()) * 3 > cap) {
    const QString all = toPlainText();
    const qsizetype selected = model_size(textCursor().selectedText());
    if (model_size(all) - selected + model_size(text) > cap) {
      emit refused_too_large();
      return;
    }
  }
  insertPlainText(text);
  ensureCursorVisible();
}

void BaseBox::keyPressEvent(QKeyEvent* event) {
  const QString text = event->text();
  if (!text.isEmpty() && has_full_width(text) && !isReadOnly()) {
    insertPlainText(fold_full_width(text));
    event->accept();
    return;
  }
  QPlainTextEdit::keyPressEvent(event);
}

void BaseBox::inputMethodEvent(QInputMethodEvent* event) {
  if (!has_full_width(event->commitString())) {
    QPlainTextEdit::inputMethodEvent(event);
    return;
  }
  QInputMethodEvent folded(event->preeditString(), event->attributes());
  folded.setCommitString(fold_full_width(event->commitString()), event->replacementStart(),
                         event->replacementLength());
  QPlainTextEdit::inputMethodEvent(&folded);
  event->accept();
}

}  // namespace numsieve::shell
