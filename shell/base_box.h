#pragma once
// The 大底 box: a plain-text box for base sets of up to
// panel::kBaseTextMax bytes. Full-width digits and separators typed, pasted
// or dropped into it enter as their ASCII forms. A text that replaces the
// whole box from outside (import, keep-aside, a loaded state) is one step
// that Ctrl+Z takes back, so the text it replaced stays at hand until the
// next such replacement.

#include <QPlainTextEdit>

namespace numsieve::shell {

class BaseBox final : public QPlainTextEdit {
  Q_OBJECT
 public:
  explicit BaseBox(QWidget* parent);

  // The whole text becomes `text` as one undo step; the steps before it
  // (and the texts they hold) are dropped.
  void replace_text(const QString& text);
  // The first text of the box: no undo step.
  void show_text(const QString& text);

  // The size the box's text has in the model (UTF-8, line breaks CR LF).
  static qsizetype model_size(QStringView text);

  // A box lays out a line as a whole, so a base set pasted as one line of
  // megabytes would take seconds for every key. Lines longer than
  // kLineChars are broken: at a space or tab near the limit (it becomes the
  // line break), else after another character that is not a digit. A run of
  // digits is never cut, so the numbers the text holds stay the same.
  static constexpr qsizetype kLineChars = 1000;
  static QString break_long_lines(QString text);

 signals:
  // A paste or drop that would take the text past panel::kBaseTextMax was
  // left out.
  void refused_too_large();

 protected:
  void insertFromMimeData(const QMimeData* source) override;
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
};

}  // namespace numsieve::shell
