/*
 * Edits and draws one UTF-8 text with CR LF line breaks, held in buffer_; caret_ and anchor_ are
 * byte offsets into it and span the selection. Text from keys, the input method, the clipboard and
 * drops goes through put(), which enforces the size limit. Changes to the text end in edited(),
 * which renews the scroll ranges, shows the caret and emits textChanged. Drawing and hit testing
 * share one geometry: short lines are measured with the font, long ones are laid out in cells of
 * fixed width, one per byte. The vertical scroll bar counts lines, the horizontal one pixels.
 */
#include "shell/editor/base_set_editor.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <cmath>
#include <utility>

#include "panel_model/panel_model.h"
#include "shell/common/text_bridge.h"
#include "shell/editor/base_set_accessible.h"
#include "shell/editor/full_width.h"

namespace numsieve::shell {
namespace {

// x_of(), position_at(), caret_rect() and the painting all count from these margins, so text,
// caret and clicks stay aligned only while they use the same values.
constexpr int kLeftMargin = 4;
constexpr int kTopMargin = 2;

bool typed_text_is_printable(const QString& text) {
  // A character past U+FFFF arrives as two surrogates, neither of which is printable by itself, so
  // they are let through explicitly. Keys that produce no text, such as a lone Shift, give an
  // empty string and are refused.
  return !text.isEmpty() && std::all_of(text.begin(), text.end(),
                                        [](QChar c) { return c.isPrint() || c.isSurrogate(); });
}

// Keys the box takes before the window's shortcuts see them.
bool is_edit_key(QKeyEvent* e) {
  static constexpr QKeySequence::StandardKey kKeys[] = {QKeySequence::Undo,
                                                        QKeySequence::Redo,
                                                        QKeySequence::Copy,
                                                        QKeySequence::Cut,
                                                        QKeySequence::Paste,
                                                        QKeySequence::SelectAll,
                                                        QKeySequence::Delete,
                                                        QKeySequence::MoveToNextWord,
                                                        QKeySequence::MoveToPreviousWord,
                                                        QKeySequence::SelectNextWord,
                                                        QKeySequence::SelectPreviousWord,
                                                        QKeySequence::MoveToStartOfDocument,
                                                        QKeySequence::MoveToEndOfDocument,
                                                        QKeySequence::SelectStartOfDocument,
                                                        QKeySequence::SelectEndOfDocument,
                                                        QKeySequence::MoveToStartOfLine,
                                                        QKeySequence::MoveToEndOfLine,
                                                        QKeySequence::SelectStartOfLine,
                                                        QKeySequence::SelectEndOfLine};
  for (const auto k : kKeys)
    if (e->matches(k)) return true;
  // Shift is not in the mask, so capitals and shifted signs still count as plain typing.
  const bool plain = !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
  return plain && (typed_text_is_printable(e->text()) || e->key() == Qt::Key_Backspace ||
                   e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter);
}

}  // namespace

BaseSetEditor::BaseSetEditor(QWidget* parent) : QAbstractScrollArea(parent) {
  install_base_set_accessible();
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_InputMethodEnabled);
  setAcceptDrops(true);
  viewport()->setCursor(Qt::IBeamCursor);
  viewport()->setBackgroundRole(QPalette::Base);
  viewport()->setAutoFillBackground(true);
  horizontalScrollBar()->setSingleStep(20);
  const int flash = QApplication::cursorFlashTime();
  // The flash time covers a full on and off cycle, so the timer runs at half of it: 1000 ms gives
  // a toggle every 500 ms.
  blink_.setInterval(flash > 0 ? flash / 2 : 500);
  connect(&blink_, &QTimer::timeout, this, [this] {
    caret_shown_ = !caret_shown_;
    // Only a strip around the one-pixel caret is repainted, widened by two pixels on each side.
    viewport()->update(caret_rect().adjusted(-2, 0, 2, 0));
  });
  update_scroll_ranges();
}

QString BaseSetEditor::plain_text() const { return crlf_to_box(buffer_.text()); }

void BaseSetEditor::replace_text(std::string text) {
  buffer_.replace_all(std::move(text));
  shown_from_the_top();
}

void BaseSetEditor::show_text(std::string text) {
  buffer_.reset(std::move(text));
  shown_from_the_top();
}

void BaseSetEditor::shown_from_the_top() {
  // The caret goes to the start, as for a text shown afresh.
  caret_ = anchor_ = 0;
  // The bars are reset by hand because show_caret(), called from edited(), scrolls no further than
  // it needs to.
  verticalScrollBar()->setValue(0);
  horizontalScrollBar()->setValue(0);
  edited();
}

void BaseSetEditor::set_plain_text(const QString& text) { show_text(box_to_crlf(text)); }

// The caret ends up behind the last byte, but the view is not scrolled to it, so the user keeps
// looking at the same place.
void BaseSetEditor::select_all() {
  anchor_ = 0;
  caret_ = buffer_.size();
  viewport()->update();
}

void BaseSetEditor::clear() { show_text({}); }

QString BaseSetEditor::selected_text() const {
  return crlf_to_box(std::string_view(buffer_.text())
                         .substr(selection_start(), selection_end() - selection_start()));
}

void BaseSetEditor::copy() const {
  // Without a selection the clipboard keeps what it had.
  if (has_selection()) QApplication::clipboard()->setText(selected_text());
}

void BaseSetEditor::cut() {
  if (!has_selection()) return;
  // The copy has to come first, as remove_selection() collapses the selection that it reads.
  copy();
  remove_selection();
  edited();
}

void BaseSetEditor::paste() {
  const QMimeData* clip = QApplication::clipboard()->mimeData();
  // The clipboard may offer no data at all or data without text, such as an image; the selection
  // is then left in place.
  if (!clip || !clip->hasText()) return;
  insert_text(clip->text());
}

void BaseSetEditor::undo() {
  // The buffer hands back the caret position that belongs to the restored text, or nothing when
  // there is no step to undo. In that case textChanged is not emitted.
  if (const auto caret = buffer_.undo()) {
    caret_ = anchor_ = *caret;
    edited();
  }
}

void BaseSetEditor::redo() {
  if (const auto caret = buffer_.redo()) {
    caret_ = anchor_ = *caret;
    edited();
  }
}

void BaseSetEditor::move_to_end() { move_caret(buffer_.size(), false); }

void BaseSetEditor::insert_text(const QString& text) {
  // Folding works on the QString, so it comes before the conversion to the buffer's UTF-8 with CR
  // LF.
  std::string utf8 = box_to_crlf(fold_full_width(text));
  // A single byte cannot make up a long line, so the splitting is skipped for it.
  if (utf8.size() > 1) utf8 = TextBuffer::break_long_lines(std::move(utf8));
  put(std::move(utf8), false);
}

// Replaces the selection, or inserts at the caret if there is none, and leaves the caret behind
// the new text. Returns false when nothing was changed. The text must already be in the buffer's
// form, UTF-8 with CR LF.
bool BaseSetEditor::put(std::string utf8, bool typed) {
  const std::size_t from = selection_start();
  const std::size_t length = selection_end() - from;
  // The limit applies to the size after the edit, so in a box that is exactly full, 10 selected
  // bytes can still be replaced by 10 others. A refusal leaves text, caret and selection as they
  // were.
  if (buffer_.size() - length + utf8.size() > panel::kBaseTextMax) {
    emit refused_too_large();
    return false;
  }
  // Empty text is refused only without a selection; with one, it deletes the selected part.
  if (length == 0 && utf8.empty()) return false;
  // The length is taken now because the string is moved away in the next statement and the caret
  // needs it afterwards.
  const std::size_t n = utf8.size();
  // An edit that replaces a selection is not passed on as typing, even when a key caused it.
  buffer_.replace_moved(from, length, std::move(utf8), typed && length == 0);
  caret_ = anchor_ = from + n;
  wanted_x_ = -1;
  edited();
  return true;
}

// Changes only the buffer and the caret. Callers must follow it with edited(), or the scroll
// ranges and the listeners of textChanged are left behind.
void BaseSetEditor::remove_selection() {
  if (!has_selection()) return;
  const std::size_t from = selection_start();
  buffer_.replace(from, selection_end() - from, {});
  caret_ = anchor_ = from;
}

void BaseSetEditor::delete_backward() {
  if (!has_selection()) {
    if (caret_ == 0) return;
    // The anchor is moved to the previous position, which makes a selection of what is to go;
    // remove_selection() then serves both cases.
    anchor_ = buffer_.previous(caret_);
  }
  remove_selection();
  edited();
}

void BaseSetEditor::delete_forward() {
  if (!has_selection()) {
    // At the end of the text there is nothing to delete, and returning here also keeps textChanged
    // from being emitted for no change.
    if (caret_ >= buffer_.size()) return;
    anchor_ = buffer_.next(caret_);
  }
  remove_selection();
  edited();
}

void BaseSetEditor::edited() {
  // The ranges come first: a scroll bar clamps its value to its range, so show_caret() could not
  // reach a newly added last line under the old range. The signal comes last, so that its
  // receivers find the box up to date.
  update_scroll_ranges();
  show_caret();
  emit textChanged();
}

void BaseSetEditor::select(std::size_t anchor, std::size_t caret) {
  // Offsets may come from outside the class, as from the accessibility adapter, so both are put on
  // a boundary the buffer accepts. The text does not change and textChanged is not emitted.
  anchor_ = buffer_.boundary_at(anchor);
  caret_ = buffer_.boundary_at(caret);
  show_caret();
  viewport()->update();
}

void BaseSetEditor::move_caret(std::size_t pos, bool select) {
  caret_ = std::min(pos, buffer_.size());
  // Leaving the anchor where it is extends the selection; moving it along collapses the selection.
  if (!select) anchor_ = caret_;
  show_caret();
}

// ---------------------------------------------------------------------------
// Geometry

int BaseSetEditor::line_height() const { return std::max(1, QFontMetrics(font()).lineSpacing()); }

int BaseSetEditor::visible_lines() const {
  // Counts whole lines only: a viewport 110 pixels high with lines of 20 gives (110 - 2) / 20 = 5.
  // At least 1 is returned, so that paging still moves in a very low box.
  return std::max(1, (viewport()->height() - kTopMargin) / line_height());
}

// The one test for the choice between measured and fixed layout. x_of(), position_at() and
// paintEvent() must all ask it, or a click would land on another character than the one drawn
// there. The line break is not counted.
bool BaseSetEditor::in_cells(std::size_t line) const {
  return buffer_.line_end(line) - buffer_.line_start(line) > kMeasuredLineBytes;
}

qreal BaseSetEditor::cell_width() const {
  return QFontMetricsF(font()).horizontalAdvance(QLatin1Char('0'));
}

// The result is in text coordinates, margin included and scrolling not; callers subtract the
// horizontal bar's value to get a place in the viewport.
qreal BaseSetEditor::x_of(std::size_t pos) const {
  const std::size_t line = buffer_.line_of(pos);
  const std::size_t start = buffer_.line_start(line);
  // An offset inside the line break is placed at the end of the visible text.
  const std::size_t end = std::min(pos, buffer_.line_end(line));
  // Cells are counted in bytes, so a Chinese character of three bytes takes three cells. That
  // spares measuring the line, whatever its length.
  if (in_cells(line)) return kLeftMargin + static_cast<qreal>(end - start) * cell_width();
  return kLeftMargin + QFontMetricsF(font()).horizontalAdvance(
                           to_q(std::string_view(buffer_.text()).substr(start, end - start)));
}

std::size_t BaseSetEditor::position_at(QPoint p) const {
  const long row = verticalScrollBar()->value() + (p.y() - kTopMargin) / line_height();
  const std::size_t line = static_cast<std::size_t>(
      std::clamp<long>(row, 0, static_cast<long>(buffer_.line_count()) - 1));
  // The scroll offset is added back and the margin taken off, so that x counts from the start of
  // the line's text.
  const qreal x = p.x() + horizontalScrollBar()->value() - kLeftMargin;
  const std::string_view text = buffer_.line_text(line);
  if (in_cells(line)) {
    // Picks the nearest cell edge: with cells of 8 pixels, x = 29 gives 3.6, rounded to 4.
    // character_start() then keeps the result from falling inside a character of several bytes.
    const auto i = static_cast<std::size_t>(
        std::clamp<qreal>(std::round(x / cell_width()), 0, static_cast<qreal>(text.size())));
    return buffer_.line_start(line) + character_start(text, i);
  }
  const QFontMetricsF fm(font());
  qreal left = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t n =
        std::min(utf8_length(static_cast<unsigned char>(text[i])), text.size() - i);
    const qreal w = fm.horizontalAdvance(to_q(text.substr(i, n)));
    // A click on the left half of a character goes before it, on the right half behind it. With
    // widths of 8, x = 11 gives position 1 and x = 13 gives position 2.
    if (x < left + w / 2) break;
    left += w;
    i += n;
  }
  return buffer_.line_start(line) + i;
}

// In viewport coordinates; the rectangle lies outside the viewport when the caret is scrolled out
// of view. While text is being composed, the caret stands behind it.
QRect BaseSetEditor::caret_rect() const {
  const long row = static_cast<long>(buffer_.line_of(caret_)) - verticalScrollBar()->value();
  const qreal composing =
      preedit_.isEmpty() ? 0 : QFontMetricsF(font()).horizontalAdvance(preedit_);
  const int x = static_cast<int>(x_of(caret_) + composing) - horizontalScrollBar()->value();
  return QRect(x, kTopMargin + static_cast<int>(row) * line_height(), 1, line_height());
}

void BaseSetEditor::update_scroll_ranges() {
  // The scroll bars take int values, hence the cap here and on the estimated width below.
  const int lines = static_cast<int>(std::min<std::size_t>(buffer_.line_count(), INT_MAX / 2));
  // The value is the first line shown, so 100 lines with 20 visible give a range of 0 to 80 and
  // the last page is full.
  verticalScrollBar()->setRange(0, std::max(0, lines - visible_lines()));
  verticalScrollBar()->setPageStep(visible_lines());
  // A short text is measured; a long one is reckoned a digit's width a
  // byte, which is never narrower than it draws (a Chinese character is
  // three bytes and about two digits wide).
  qreal widest = 0;
  // Measuring goes through every line on each edit and resize, so it is kept to texts of limited
  // size.
  if (buffer_.size() <= kMeasuredTextBytes) {
    for (std::size_t line = 0; line < buffer_.line_count(); ++line)
      widest = std::max(widest, x_of(buffer_.line_end(line)));
    widest += kLeftMargin;
  } else {
    widest = std::min<qreal>(
        static_cast<qreal>(buffer_.longest_line()) * cell_width() + 2 * kLeftMargin, INT_MAX / 2);
  }
  horizontalScrollBar()->setRange(0, std::max(0, static_cast<int>(widest) - viewport()->width()));
  horizontalScrollBar()->setPageStep(viewport()->width());
}

void BaseSetEditor::show_caret() {
  const long line = static_cast<long>(buffer_.line_of(caret_));
  QScrollBar* v = verticalScrollBar();
  if (line < v->value())
    v->setValue(static_cast<int>(line));
  else if (line >= v->value() + visible_lines())
    v->setValue(static_cast<int>(line) - visible_lines() + 1);
  QScrollBar* h = horizontalScrollBar();
  const int x = static_cast<int>(x_of(caret_));
  const int width = viewport()->width();
  // Sideways the view jumps further, so that typing does not scroll at every character. Going
  // left, the caret lands a third of the width from the left edge. Going right it lands at two
  // thirds: with a width of 300 and x = 500 the bar goes to 300 and the caret appears at 200.
  if (x - h->value() < kLeftMargin)
    h->setValue(std::max(0, x - width / 3));
  else if (x - h->value() > width - kLeftMargin) {
    // The wanted value can lie past the range, which ends with the widest line at the right edge;
    // without raising the maximum, setValue() would clamp it.
    if (h->maximum() < x) h->setMaximum(x);
    h->setValue(x - width + width / 3);
  }
  caret_shown_ = true;
  // Starting a running timer restarts its interval, so the caret stays solid for a full phase
  // after each move.
  if (hasFocus()) blink_.start();
  viewport()->update();
}

// ---------------------------------------------------------------------------
// Events

void BaseSetEditor::set_hint(const QString& hint) {
  hint_ = hint;
  viewport()->update();
}

void BaseSetEditor::paintEvent(QPaintEvent*) {
  QPainter p(viewport());
  p.setFont(font());
  const QFontMetricsF fm(font());
  const int lh = line_height();
  const qreal left = kLeftMargin - horizontalScrollBar()->value();
  // The hint gives way as soon as the input method composes something, although the buffer is
  // still empty then.
  if (buffer_.size() == 0 && preedit_.isEmpty() && !hint_.isEmpty()) {
    p.setPen(palette().color(QPalette::PlaceholderText));
    const QStringList lines = hint_.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i)
      p.drawText(QPointF(left, kTopMargin + i * lh + fm.ascent()), lines[i]);
  }
  const std::size_t first = static_cast<std::size_t>(verticalScrollBar()->value());
  // One line more than the whole ones is drawn, for the line cut off by the bottom edge.
  const std::size_t last =
      std::min(buffer_.line_count(), first + static_cast<std::size_t>(visible_lines()) + 1);
  const std::size_t sel_from = selection_start();
  const std::size_t sel_to = selection_end();
  const QPalette& pal = palette();
  for (std::size_t line = first; line < last; ++line) {
    const int top = kTopMargin + static_cast<int>(line - first) * lh;
    const std::size_t start = buffer_.line_start(line);
    const std::size_t end = buffer_.line_end(line);
    const QPointF baseline(left, top + fm.ascent());
    p.setPen(pal.color(QPalette::Text));
    // This comes before the line is converted to a QString, so a very long line is not converted
    // as a whole just to show a small part of it.
    if (in_cells(line)) {
      paint_cells(p, line, top);
      continue;
    }
    const QString text = to_q(buffer_.line_text(line));
    if (!preedit_.isEmpty() && line == buffer_.line_of(caret_)) {
      // What the input method is composing sits at the caret, underlined.
      const std::string_view all(buffer_.text());
      // The line is drawn in three pieces, the last one pushed right by the width of the composed
      // text, which is not in the buffer yet. The selection is not painted on this line.
      const QString before = to_q(all.substr(start, caret_ - start));
      const qreal at = left + fm.horizontalAdvance(before);
      const qreal width = fm.horizontalAdvance(preedit_);
      p.drawText(baseline, before);
      p.drawText(QPointF(at, baseline.y()), preedit_);
      p.drawLine(QPointF(at, top + lh - 1.5), QPointF(at + width, top + lh - 1.5));
      p.drawText(QPointF(at + width, baseline.y()), to_q(all.substr(caret_, end - caret_)));
      continue;
    }
    p.drawText(baseline, text);
    // The 2 is the length of CR LF: a selection that starts beyond the break does not concern this
    // line.
    if (sel_from >= sel_to || sel_to < start || sel_from > end + 2) continue;
    // The selected part of the line, with a little room for its line break.
    const std::size_t a = std::max(sel_from, start);
    const std::size_t b = std::min(sel_to, end);
    const qreal xa = left + fm.horizontalAdvance(
                                to_q(std::string_view(buffer_.text()).substr(start, a - start)));
    qreal xb = left + fm.horizontalAdvance(
                          to_q(std::string_view(buffer_.text()).substr(start, b - start)));
    // A selected line break shows as a band one space wide, which also makes selected empty lines
    // visible. The last line has no break to show.
    if (sel_to > end && line + 1 < buffer_.line_count())
      xb += fm.horizontalAdvance(QLatin1Char(' '));
    // A selection that ends exactly at the start of this line reaches the check above but has no
    // width.
    if (xb <= xa) continue;
    const QRectF band(xa, top, xb - xa, lh);
    p.fillRect(band, pal.color(QPalette::Highlight));
    p.save();
    p.setClipRect(band);
    p.setPen(pal.color(QPalette::HighlightedText));
    // The whole line is drawn a second time, clipped to the band, so the glyphs fall exactly on
    // those already drawn.
    p.drawText(baseline, text);
    p.restore();
  }
  // The caret is painted last, on top of text and selection.
  if (hasFocus() && caret_shown_) p.fillRect(caret_rect(), pal.color(QPalette::Text));
}

void BaseSetEditor::paint_cells(QPainter& p, std::size_t line, int top) const {
  // Only the characters in view are drawn, each in its cell.
  const std::string_view text = buffer_.line_text(line);
  const std::size_t start = buffer_.line_start(line);
  const qreal cell = cell_width();
  const qreal scrolled = horizontalScrollBar()->value();
  // Starts two cells before the left edge to cover partly visible characters: a scroll of 800 with
  // cells of 8 gives 98. The lower bound of 0 is needed because a negative value must not be
  // converted to an unsigned offset.
  const std::size_t from =
      character_start(text, static_cast<std::size_t>(std::max<qreal>(0, scrolled / cell - 2)));
  const std::size_t to =
      std::min(text.size(), static_cast<std::size_t>((scrolled + viewport()->width()) / cell + 2));
  const QFontMetricsF fm(font());
  const QPalette& pal = palette();
  const std::size_t sel_from = selection_start();
  const std::size_t sel_to = selection_end();
  for (std::size_t i = from; i < to;) {
    const std::size_t n =
        std::min(utf8_length(static_cast<unsigned char>(text[i])), text.size() - i);
    // A character gets as many cells as it has bytes, in step with x_of().
    const QRectF box(kLeftMargin - scrolled + static_cast<qreal>(i) * cell, top,
                     static_cast<qreal>(n) * cell, line_height());
    const bool selected = start + i >= sel_from && start + i < sel_to;
    if (selected) p.fillRect(box, pal.color(QPalette::Highlight));
    p.setPen(pal.color(selected ? QPalette::HighlightedText : QPalette::Text));
    p.drawText(QPointF(box.left(), top + fm.ascent()), to_q(text.substr(i, n)));
    i += n;
  }
  // On a line in cells the composed text does not push the rest aside. It covers what follows the
  // caret, so its background is filled first.
  if (!preedit_.isEmpty() && line == buffer_.line_of(caret_)) {
    const QRectF at(x_of(caret_) - scrolled, top, fm.horizontalAdvance(preedit_), line_height());
    p.fillRect(at, pal.color(QPalette::Base));
    p.setPen(pal.color(QPalette::Text));
    p.drawText(QPointF(at.left(), top + fm.ascent()), preedit_);
    p.drawLine(QPointF(at.left(), at.bottom() - 1.5), QPointF(at.right(), at.bottom() - 1.5));
  }
}

void BaseSetEditor::resizeEvent(QResizeEvent* e) {
  QAbstractScrollArea::resizeEvent(e);
  // Both ranges and both page steps depend on the viewport's size.
  update_scroll_ranges();
}

void BaseSetEditor::scrollContentsBy(int, int) { viewport()->update(); }

bool BaseSetEditor::event(QEvent* e) {
  // Accepting the override tells Qt to deliver the key to the box as an ordinary key press.
  // Otherwise a window shortcut on the same keys, such as Ctrl+Z, would take it.
  if (e->type() == QEvent::ShortcutOverride && is_edit_key(static_cast<QKeyEvent*>(e))) {
    e->accept();
    return true;
  }
  return QAbstractScrollArea::event(e);
}

// Carries out a caret key and returns true, or returns false with nothing changed when the key is
// not one.
bool BaseSetEditor::handle_move(QKeyEvent* e) {
  const auto line_at_x = [this](std::size_t line, qreal x) {
    const int row = static_cast<int>(line) - verticalScrollBar()->value();
    return position_at(QPoint(static_cast<int>(x) - horizontalScrollBar()->value(),
                              kTopMargin + row * line_height() + line_height() / 2));
  };
  // wanted_x_ is the x that vertical moves aim for, negative when none is set; x_of() never
  // returns less than the margin, so -1 is free for that. Going down from x = 100 over an empty
  // line puts the caret at the margin, yet the next step aims at 100 again.
  const auto vertical = [&](long lines, bool select) {
    if (wanted_x_ < 0) wanted_x_ = x_of(caret_);
    const long target = std::clamp<long>(static_cast<long>(buffer_.line_of(caret_)) + lines, 0,
                                         static_cast<long>(buffer_.line_count()) - 1);
    const qreal keep = wanted_x_;
    move_caret(line_at_x(static_cast<std::size_t>(target), keep), select);
    wanted_x_ = keep;
  };
  const std::size_t line = buffer_.line_of(caret_);
  const long page = visible_lines();
  // The first round tries the plain keys, the second their selecting forms.
  for (const bool select : {false, true}) {
    const auto is = [e](QKeySequence::StandardKey k) { return e->matches(k); };
    if (is(select ? QKeySequence::SelectNextChar : QKeySequence::MoveToNextChar)) {
      // With a selection, the plain arrows only collapse it: for bytes 3 to 7, right goes to 7 and
      // left to 3.
      move_caret(has_selection() && !select ? selection_end() : buffer_.next(caret_), select);
    } else if (is(select ? QKeySequence::SelectPreviousChar : QKeySequence::MoveToPreviousChar)) {
      move_caret(has_selection() && !select ? selection_start() : buffer_.previous(caret_), select);
    } else if (is(select ? QKeySequence::SelectNextLine : QKeySequence::MoveToNextLine)) {
      vertical(1, select);
      return true;
    } else if (is(select ? QKeySequence::SelectPreviousLine : QKeySequence::MoveToPreviousLine)) {
      vertical(-1, select);
      return true;
    } else if (is(select ? QKeySequence::SelectNextPage : QKeySequence::MoveToNextPage)) {
      // The view is scrolled before the caret moves, so the caret keeps its row: with pages of 20,
      // a first line of 40 and the caret on 45 become 60 and 65, as far as the range allows.
      verticalScrollBar()->setValue(verticalScrollBar()->value() + static_cast<int>(page));
      vertical(page, select);
      return true;
    } else if (is(select ? QKeySequence::SelectPreviousPage : QKeySequence::MoveToPreviousPage)) {
      verticalScrollBar()->setValue(verticalScrollBar()->value() - static_cast<int>(page));
      vertical(-page, select);
      return true;
    } else if (is(select ? QKeySequence::SelectStartOfLine : QKeySequence::MoveToStartOfLine)) {
      move_caret(buffer_.line_start(line), select);
    } else if (is(select ? QKeySequence::SelectEndOfLine : QKeySequence::MoveToEndOfLine)) {
      move_caret(buffer_.line_end(line), select);
    } else if (is(select ? QKeySequence::SelectStartOfDocument
                         : QKeySequence::MoveToStartOfDocument)) {
      move_caret(0, select);
    } else if (is(select ? QKeySequence::SelectEndOfDocument : QKeySequence::MoveToEndOfDocument)) {
      move_caret(buffer_.size(), select);
    } else if (is(select ? QKeySequence::SelectNextWord : QKeySequence::MoveToNextWord)) {
      move_caret(buffer_.next_word(caret_), select);
    } else if (is(select ? QKeySequence::SelectPreviousWord : QKeySequence::MoveToPreviousWord)) {
      move_caret(buffer_.previous_word(caret_), select);
    } else {
      continue;
    }
    // Moves within a line or to a place of their own forget the wanted x. The vertical ones return
    // earlier to keep it.
    wanted_x_ = -1;
    return true;
  }
  return false;
}

void BaseSetEditor::keyPressEvent(QKeyEvent* e) {
  if (e->matches(QKeySequence::Undo))
    undo();
  else if (e->matches(QKeySequence::Redo))
    redo();
  else if (e->matches(QKeySequence::Copy))
    copy();
  else if (e->matches(QKeySequence::Cut))
    cut();
  else if (e->matches(QKeySequence::Paste))
    paste();
  else if (e->matches(QKeySequence::SelectAll))
    select_all();
  else if (handle_move(e)) {
  } else if (e->key() == Qt::Key_Backspace &&
             !(e->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier))) {
    delete_backward();
  } else if (e->matches(QKeySequence::Delete)) {
    delete_forward();
  } else if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter ||
              e->text() == QStringLiteral("\r") || e->text() == QStringLiteral("\n")) &&
             !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
    // Enter is not passed on as typing, unlike the characters below.
    put("\r\n", false);
  } else if (typed_text_is_printable(e->text()) &&
             !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
    put(fold_full_width(e->text()).toUtf8().toStdString(), true);
  } else {
    // An ignored key goes on to the parent widget, so keys the box has no use for still work in
    // the window.
    e->ignore();
    return;
  }
  e->accept();
}

void BaseSetEditor::inputMethodEvent(QInputMethodEvent* e) {
  // Committed text goes in before the composition is renewed; it replaces a selection and is
  // subject to the size limit like typed text.
  if (!e->commitString().isEmpty()) put(box_to_crlf(fold_full_width(e->commitString())), true);
  if (preedit_ != e->preeditString()) {
    preedit_ = e->preeditString();
    viewport()->update();
  }
  e->accept();
}

QVariant BaseSetEditor::inputMethodQuery(Qt::InputMethodQuery query) const {
  const std::size_t line = buffer_.line_of(caret_);
  const std::string_view before =
      std::string_view(buffer_.text())
          .substr(buffer_.line_start(line), caret_ - buffer_.line_start(line));
  switch (query) {
    case Qt::ImEnabled: return true;
    // The caret rectangle is in viewport coordinates, while Qt expects those of the widget, hence
    // the shift.
    case Qt::ImCursorRectangle: return caret_rect().translated(viewport()->pos());
    case Qt::ImFont: return font();
    case Qt::ImCursorPosition:
    // Counted in UTF-16 units within the current line, which is also the surrounding text given
    // below, so the two fit together. For a caret behind "12中", 5 bytes into the line, the answer
    // is 3. The anchor is reported at the caret and the selection as empty.
    case Qt::ImAnchorPosition: return static_cast<int>(to_q(before).size());
    case Qt::ImSurroundingText: return to_q(buffer_.line_text(line));
    case Qt::ImCurrentSelection: return QString();
    case Qt::ImHints: return static_cast<int>(Qt::ImhMultiLine);
    default: return QAbstractScrollArea::inputMethodQuery(query);
  }
}

void BaseSetEditor::mousePressEvent(QMouseEvent* e) {
  QClipboard* clipboard = QApplication::clipboard();
  if (e->button() == Qt::MiddleButton && clipboard->supportsSelection()) {
    // The paste of the text last selected anywhere, where the click is: X11's
    // PRIMARY, or the primary selection of a Wayland compositor that offers
    // one (GNOME, KDE Plasma and wlroots-based ones do; weston does not).
    const QString selected = clipboard->text(QClipboard::Selection);
    if (selected.isEmpty()) return;
    setFocus(Qt::MouseFocusReason);
    // Both ends go to the click, so the paste is inserted there and does not replace what was
    // selected.
    caret_ = anchor_ = position_at(e->position().toPoint());
    insert_text(selected);
    return;
  }
  if (e->button() != Qt::LeftButton) {
    QAbstractScrollArea::mousePressEvent(e);
    return;
  }
  setFocus(Qt::MouseFocusReason);
  wanted_x_ = -1;
  // With Shift held, the anchor stays and the click extends the selection.
  move_caret(position_at(e->position().toPoint()), e->modifiers() & Qt::ShiftModifier);
}

void BaseSetEditor::mouseMoveEvent(QMouseEvent* e) {
  if (!(e->buttons() & Qt::LeftButton)) return;
  // The anchor stays where the press put it, and move_caret() scrolls when the pointer is dragged
  // beyond the view.
  move_caret(position_at(e->position().toPoint()), true);
}

void BaseSetEditor::mouseReleaseEvent(QMouseEvent* e) {
  // The selection is offered once, when the drag is over, rather than converted and copied at each
  // mouse move.
  if (e->button() == Qt::LeftButton) offer_selection();
}

void BaseSetEditor::mouseDoubleClickEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  const auto [first, last] = buffer_.word_at(position_at(e->position().toPoint()));
  anchor_ = first;
  caret_ = last;
  show_caret();
  offer_selection();
}

void BaseSetEditor::offer_selection() const {
  // Text selected with the mouse is what a middle click pastes elsewhere.
  QClipboard* clipboard = QApplication::clipboard();
  // Without a selection nothing is offered, so a plain click leaves the text last selected
  // elsewhere available.
  if (!has_selection() || !clipboard->supportsSelection()) return;
  clipboard->setText(selected_text(), QClipboard::Selection);
}

// Whether an entry is enabled is settled here, from the current selection, undo state and
// clipboard, so a menu has to be built afresh for each use.
QMenu* BaseSetEditor::make_menu() {
  auto* menu = new QMenu(this);
  const auto add = [menu](const QString& text, QKeySequence::StandardKey key, bool enabled,
                          auto slot) {
    QAction* a = menu->addAction(text, slot);
    a->setShortcut(key);
    a->setEnabled(enabled);
  };
  const bool selected = has_selection();
  add(QStringLiteral("撤销(&U)"), QKeySequence::Undo, buffer_.can_undo(), [this] { undo(); });
  add(QStringLiteral("重做(&R)"), QKeySequence::Redo, buffer_.can_redo(), [this] { redo(); });
  menu->addSeparator();
  add(QStringLiteral("剪切(&T)"), QKeySequence::Cut, selected, [this] { cut(); });
  add(QStringLiteral("复制(&C)"), QKeySequence::Copy, selected, [this] { copy(); });
  const QMimeData* clip = QApplication::clipboard()->mimeData();
  add(QStringLiteral("粘贴(&P)"), QKeySequence::Paste, clip && clip->hasText(),
      [this] { paste(); });
  add(QStringLiteral("删除"), QKeySequence::Delete, selected, [this] {
    // The entry is enabled only with a selection, so there is no need for the single-character
    // step of delete_forward().
    remove_selection();
    edited();
  });
  menu->addSeparator();
  add(QStringLiteral("全选(&A)"), QKeySequence::SelectAll, buffer_.size() > 0,
      [this] { select_all(); });
  return menu;
}

void BaseSetEditor::contextMenuEvent(QContextMenuEvent* e) {
  QMenu* menu = make_menu();
  // popup() returns while the menu is still open, so the menu has to delete itself when it closes.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(e->globalPos());
}

void BaseSetEditor::dragEnterEvent(QDragEnterEvent* e) {
  // Without acceptance here Qt would not deliver the drop to this box.
  if (e->mimeData() && e->mimeData()->hasText()) e->acceptProposedAction();
}

void BaseSetEditor::dragMoveEvent(QDragMoveEvent* e) {
  if (e->mimeData() && e->mimeData()->hasText()) e->acceptProposedAction();
}

void BaseSetEditor::dropEvent(QDropEvent* e) {
  if (!e->mimeData() || !e->mimeData()->hasText()) return;
  const std::size_t at = position_at(e->position().toPoint());
  // The selection is collapsed to the drop point first, so the dropped text is added there and the
  // formerly selected text stays.
  caret_ = anchor_ = at;
  insert_text(e->mimeData()->text());
  e->acceptProposedAction();
  setFocus(Qt::MouseFocusReason);
}

void BaseSetEditor::focusInEvent(QFocusEvent* e) {
  QAbstractScrollArea::focusInEvent(e);
  // Shows the caret at once, whatever phase the blinking was in when the focus was lost.
  caret_shown_ = true;
  blink_.start();
  viewport()->update();
}

void BaseSetEditor::focusOutEvent(QFocusEvent* e) {
  QAbstractScrollArea::focusOutEvent(e);
  blink_.stop();
  // This repaint removes the caret, as paintEvent() draws it only with the focus.
  viewport()->update();
}

}  // namespace numsieve::shell
