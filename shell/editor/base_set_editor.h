#pragma once
// The 大底 box: a plain-text box for base sets of up to panel::kBaseTextMax
// bytes that stays quick with megabytes in it. It keeps the text as the
// model does (UTF-8, CR LF) and draws only the lines in view, so a paste,
// a key or a whole replacement costs about a copy of the text, whatever its
// number of lines. Full-width digits and separators typed, pasted or dropped
// into it enter as their ASCII forms. A text that replaces the whole box
// from outside (import, keep-aside, a loaded state) is one step that Ctrl+Z
// takes back, so the text it replaced stays at hand until the next such
// replacement.

#include <QAbstractScrollArea>
#include <QTimer>
#include <string>

#include "shell/editor/text_buffer.h"

class QMenu;
class QPainter;

namespace numsieve::shell {

class BaseSetEditor final : public QAbstractScrollArea {
  Q_OBJECT
 public:
  explicit BaseSetEditor(QWidget* parent);

  // Grey text shown while the box is empty: an example for the player, never
  // part of the text.
  void set_hint(const QString& hint);
  const QString& hint() const { return hint_; }

  // The text as the model keeps it (UTF-8, CR LF).
  const std::string& text() const { return buffer_.text(); }
  // The text with LF line breaks.
  QString plain_text() const;

  // The whole text becomes `text` as one undo step (the steps before it
  // stay, within the history's bounds).
  void replace_text(std::string text);
  // The first text of the box: no undo step.
  void show_text(std::string text);
  void set_plain_text(const QString& text);  // as show_text

  // What the user can do with the keys and the context menu.
  void select_all();
  void clear();  // every step of the history goes too
  void cut();
  void copy() const;
  void paste();
  void undo();
  void redo();
  void move_to_end();
  // Inserts `text` at the caret, over the selection, as typed text enters.
  void insert_text(const QString& text);

  // The caret and the other end of the selection, as byte offsets into
  // text(); select() sets both (kept on character boundaries).
  std::size_t caret() const { return caret_; }
  std::size_t anchor() const { return anchor_; }
  void select(std::size_t anchor, std::size_t caret);

  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

 signals:
  void textChanged();
  // A paste, drop or key that would take the text past panel::kBaseTextMax
  // was left out.
  void refused_too_large();

 protected:
  bool event(QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void inputMethodEvent(QInputMethodEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dragMoveEvent(QDragMoveEvent* e) override;
  void dropEvent(QDropEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  bool has_selection() const { return caret_ != anchor_; }
  std::size_t selection_start() const { return std::min(caret_, anchor_); }
  std::size_t selection_end() const { return std::max(caret_, anchor_); }
  // Puts `utf8` (already in the box's form) over the selection, unless the
  // text would grow past the cap.
  bool put(std::string utf8, bool typed);
  void remove_selection();
  QString selected_text() const;  // LF line breaks
  void offer_selection() const;
  void move_caret(std::size_t pos, bool select);
  bool handle_move(QKeyEvent* e);
  void delete_backward();
  void delete_forward();
  void edited();
  void shown_from_the_top();
  void show_caret();
  void update_scroll_ranges();

  // A line longer than this is laid out in cells of a digit's width, one
  // character a cell, and only the cells in view are drawn: measuring a line
  // of megabytes (a run of digits with no separator) would stall the box.
  static constexpr std::size_t kMeasuredLineBytes = 4096;
  // Up to this size the widest line is measured for the horizontal bar.
  static constexpr std::size_t kMeasuredTextBytes = 16 * 1024;
  bool in_cells(std::size_t line) const;
  qreal cell_width() const;
  void paint_cells(QPainter& p, std::size_t line, int top) const;

  int line_height() const;
  int visible_lines() const;
  // x of the byte offset `pos` in its line, before scrolling.
  qreal x_of(std::size_t pos) const;
  std::size_t position_at(QPoint viewport_point) const;
  QRect caret_rect() const;
  QMenu* make_menu();

  TextBuffer buffer_;
  std::size_t caret_ = 0;
  std::size_t anchor_ = 0;  // the other end of the selection
  qreal wanted_x_ = -1;     // kept across up and down moves
  bool caret_shown_ = true;
  QString preedit_;  // what the input method is composing, not yet text
  QString hint_;
  QTimer blink_;
};

}  // namespace numsieve::shell
