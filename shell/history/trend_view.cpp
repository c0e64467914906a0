/*
 * Shows a chart in a scrolling viewport and turns keys, clicks and tooltips into cells and values
 * of it. show_chart takes over the chart and drops both painters; fit_painter then chooses a font
 * for the viewport's height, and update_scroll_bars works out the ranges from that painter's
 * measures, so the two run in this order, on a resize too. Painting, hit testing and the cell
 * cursor share those measures and the scroll bars' values. Cursor keys go through set_cursor,
 * which clamps, to show_cursor, which scrolls, repaints and tells a screen reader. A null painter_
 * means that no chart has been shown yet.
 */
#include "shell/history/trend_view.h"

#include <QAccessible>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QToolTip>
#include <algorithm>

#include "panel/catalogue.h"
#include "shell/common/text_bridge.h"
#include "shell/history/trend_accessible.h"

namespace numsieve::shell {

TrendView::TrendView(QWidget* parent) : QAbstractScrollArea(parent) {
  setObjectName(QStringLiteral("trend_view"));
  // Qt no longer clears the viewport before a paint, so paintEvent has to cover all of it; that is
  // why it fills with white when there is no chart.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  viewport()->setMouseTracking(false);
  // A stop of the Tab cycle, and the arrows move its cell cursor.
  setFocusPolicy(Qt::StrongFocus);
  install_trend_accessible();
}

TrendView::~TrendView() = default;

void TrendView::show_chart(history::TrendChart chart) {
  // Both painters were built from the old chart. Left in place, painter_ would make fit_painter
  // return early at an unchanged font size, and the old painter would stay in use.
  painter_.reset();
  export_painter_.reset();
  chart_ = std::make_unique<history::TrendChart>(std::move(chart));
  fit_painter();
  update_scroll_bars();
  // Only after the ranges are set, since a scroll bar clips a new value to the range it has.
  scroll_to_newest();
  horizontalScrollBar()->setValue(0);
  // The cursor starts on the newest draw, at the first value.
  cursor_row_ = chart_->rows() > 0 ? chart_->rows() - 1 : (chart_->columns() > 0 ? 0 : -1);
  cursor_column_ = chart_->columns() > 0 ? 0 : -1;
  // With columns but no draws the row is 0, which is then the first summary row; without columns
  // both end at -1, which stands for no cursor.
  if (cursor_column_ < 0) cursor_row_ = -1;
  emit chart_replaced();
  viewport()->update();
}

// The switch is kept in heat_ as well, so that painters made later, for a new font size or a new
// chart, start with it.
void TrendView::set_heat(bool on) {
  heat_ = on;
  if (painter_) painter_->set_heat(on);
  if (export_painter_) export_painter_->set_heat(on);
  viewport()->update();
}

void TrendView::set_header_marks(std::vector<TrendPainter::HeaderMark> marks) {
  marks_ = std::move(marks);
  if (painter_) painter_->set_header_marks(marks_);
  if (export_painter_) export_painter_->set_header_marks(marks_);
  viewport()->update();
}

void TrendView::fit_painter() {
  if (!chart_) return;
  // The largest font, from the view's own down, whose rows keep
  // kRowsInSight draws in sight under the header (the summary then follows
  // the draws), above the sideways scroll bar.
  QFont f = font();
  const int own = QFontInfo(f).pixelSize();
  const int room = viewport()->height();
  int px = own;
  for (; px > kSmallestFontPx; --px) {
    f.setPixelSize(px);
    // Two header lines and 15 draws make 17 rows: a viewport 340 pixels high takes the first font
    // whose rows are at most 20 pixels. At kSmallestFontPx the loop ends without this test, so
    // that size is used even where the rows do not fit.
    if ((2 + kRowsInSight) * TrendPainter::row_height_for(f) <= room) break;
  }
  f.setPixelSize(px);
  // Most useful on a resize: a painter whose font size is still right is kept.
  if (painter_ && QFontInfo(painter_->font()).pixelSize() == px) return;
  painter_ = std::make_unique<TrendPainter>(*chart_, px == own ? font() : f);
  painter_->set_heat(heat_);
  painter_->set_header_marks(marks_);
}

const TrendPainter* TrendView::export_painter() const {
  if (!painter_) return nullptr;
  // At equal sizes the screen's painter serves for export too. Otherwise a second one is made on
  // the first call and kept until show_chart drops it.
  if (QFontInfo(painter_->font()).pixelSize() == QFontInfo(font()).pixelSize())
    return painter_.get();
  if (!export_painter_) {
    export_painter_ = std::make_unique<TrendPainter>(*chart_, font());
    export_painter_->set_heat(heat_);
    export_painter_->set_header_marks(marks_);
  }
  return export_painter_.get();
}

void TrendView::update_scroll_bars() {
  if (!painter_) {
    verticalScrollBar()->setRange(0, 0);
    horizontalScrollBar()->setRange(0, 0);
    return;
  }
  const QSize area = viewport()->size();
  const int row_h = painter_->row_height();
  const int footer = painter_->footer_height(area.width());
  // The summary stays put while the draws keep kRowsInSight rows beside it;
  // in a shorter view it follows the newest draw and scrolls with the rows.
  const bool follows = area.height() - painter_->header_height() - footer < kRowsInSight * row_h;
  painter_->set_footer_follows_rows(follows);
  const int rows_h =
      std::max(0, area.height() - painter_->header_height() - (follows ? 0 : footer));
  // With a height of 400, a header of 40, a summary of 100 and rows of 20, 260 pixels are left,
  // less than the 300 that 15 draws need, so the summary follows. The rows then get 360, and 50
  // draws make a content of 1000 + 100, which gives a range of 0 to 740.
  const int content = chart_->rows() * row_h + (follows ? footer : 0);
  verticalScrollBar()->setRange(0, std::max(0, content - rows_h));
  verticalScrollBar()->setSingleStep(row_h);
  // A page is one row short of the area, so that a row of the last page stays in sight, but never
  // less than a row.
  verticalScrollBar()->setPageStep(std::max(row_h, rows_h - row_h));
  const int data_w = std::max(0, area.width() - painter_->left_width());
  horizontalScrollBar()->setRange(0, std::max(0, painter_->data_width() - data_w));
  horizontalScrollBar()->setSingleStep(painter_->column_width());
  horizontalScrollBar()->setPageStep(std::max(painter_->column_width(), data_w));
}

void TrendView::scroll_to_newest() {
  // The newest draw at the bottom, with the summary when it follows the draws.
  verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

int TrendView::rows_area_height() const {
  if (!painter_) return 0;
  const int footer =
      painter_->footer_follows_rows() ? 0 : painter_->footer_height(viewport()->width());
  return std::max(0, viewport()->height() - painter_->header_height() - footer);
}

std::pair<int, int> TrendView::visible_rows() const {
  if (!painter_) return {0, 0};
  const int row_h = painter_->row_height();
  const int y = verticalScrollBar()->value();
  const int rows_h = rows_area_height();
  // The first row is rounded down and the end up, so rows cut at either edge count. With rows of
  // 20, a scroll of 30 and an area of 100, the result is [1, 7).
  return {std::min(chart_->rows(), y / row_h),
          std::min(chart_->rows(), (y + rows_h + row_h - 1) / row_h)};
}

QPoint TrendView::header_point(int column) const {
  if (!painter_) return {};
  // One and a half rows down is the middle of the header's second line, where the captions are.
  return {painter_->left_width() + column * painter_->column_width() +
              painter_->column_width() / 2 - horizontalScrollBar()->value(),
          painter_->row_height() * 3 / 2};
}

QPoint TrendView::summary_point(int column, int k) const {
  if (!painter_) return {};
  return {header_point(column).x(),
          painter_->footer_top(viewport()->size(), chart_->rows(), verticalScrollBar()->value()) +
              k * painter_->row_height() + painter_->row_height() / 2};
}

void TrendView::paintEvent(QPaintEvent*) {
  QPainter p(viewport());
  if (!painter_) {
    p.fillRect(viewport()->rect(), Qt::white);
    return;
  }
  painter_->paint(p, viewport()->size(), 0, chart_->rows(), verticalScrollBar()->value(),
                  horizontalScrollBar()->value());
  // The cell cursor, while the keyboard is here.
  if (hasFocus()) {
    // Empty without a cursor or when its cell is scrolled away; no frame is drawn then.
    const QRect cell = cell_rect(cursor_row_, cursor_column_);
    if (!cell.isEmpty()) {
      p.setPen(QPen(palette().color(QPalette::Highlight), 2));
      p.setBrush(Qt::NoBrush);
      // The pen is two pixels wide and straddles its line, so the frame is drawn one pixel further
      // in to stay inside the cell.
      p.drawRect(cell.adjusted(1, 1, -1, -1));
    }
  }
}

QRect TrendView::cell_rect(int row, int column) const {
  // Rows are numbered through: the draws first, then the summary rows, so chart_->rows() is the
  // first summary row.
  if (!painter_ || row < 0 || column < 0 || row >= table_rows() || column >= chart_->columns())
    return {};
  const int row_h = painter_->row_height();
  const int x =
      painter_->left_width() + column * painter_->column_width() - horizontalScrollBar()->value();
  int y = 0;
  if (row < chart_->rows()) {
    y = painter_->header_height() + row * row_h - verticalScrollBar()->value();
    // Rows scrolled under the header or the summary are out of sight.
    if (y < painter_->header_height() || y + row_h > painter_->header_height() + rows_area_height())
      return {};
  } else {
    y = painter_->footer_top(viewport()->size(), chart_->rows(), verticalScrollBar()->value()) +
        (row - chart_->rows()) * row_h;
    if (y < painter_->header_height() || y + row_h > viewport()->height()) return {};
  }
  // A column cut at either side counts as out of sight, as a cut row does above.
  if (x < painter_->left_width() || x + painter_->column_width() > viewport()->width()) return {};
  return {x, y, painter_->column_width(), row_h};
}

int TrendView::rows_in_sight() const {
  if (!painter_) return 1;
  // At least one, so that Page Up and Page Down still move the cursor in a very low view.
  return std::max(1, rows_area_height() / painter_->row_height());
}

void TrendView::set_cursor(int row, int column) {
  if (!chart_ || chart_->columns() == 0) return;
  // Callers may pass a cell past the edge, as keyPressEvent does with -1 for Up on row 0. The
  // upper bound is at least 4, since a chart always has five summary rows.
  cursor_row_ = std::clamp(row, 0, table_rows() - 1);
  cursor_column_ = std::clamp(column, 0, chart_->columns() - 1);
  show_cursor();
}

void TrendView::show_cursor() {
  if (!painter_) return;
  // The draw rows scroll to it; the summary rows too when they follow the draws.
  const int row_h = painter_->row_height();
  // Summary rows that stay put need no vertical scrolling, and cursor_row_ * row_h would not be
  // their place.
  if (cursor_row_ < chart_->rows() || painter_->footer_follows_rows()) {
    const int rows_h = rows_area_height();
    QScrollBar* v = verticalScrollBar();
    // Scrolls no further than needed. Row 20 with rows of 20 spans 400 to 420; in an area of 300
    // scrolled to 0, the bar goes to 120 and the row ends at the bottom edge.
    const int top = cursor_row_ * row_h;
    if (top < v->value())
      v->setValue(top);
    else if (top + row_h > v->value() + rows_h)
      v->setValue(top + row_h - rows_h);
  }
  QScrollBar* h = horizontalScrollBar();
  const int data_w = viewport()->width() - painter_->left_width();
  const int left = cursor_column_ * painter_->column_width();
  if (left < h->value())
    h->setValue(left);
  else if (left + painter_->column_width() > h->value() + data_w)
    h->setValue(left + painter_->column_width() - data_w);
  viewport()->update();
  tell_cursor();
}

void TrendView::tell_cursor() const {
  if (!hasFocus() || !chart_ || cursor_column_ < 0 || !QAccessible::isActive()) return;
  QAccessibleInterface* table = QAccessible::queryAccessibleInterface(const_cast<TrendView*>(this));
  if (!table) return;
  QAccessibleEvent focus(table, QAccessible::Focus);
  // Cells are counted row by row: with 10 columns, row 3 and column 4 give 34.
  focus.setChild(cursor_row_ * chart_->columns() + cursor_column_);
  QAccessible::updateAccessibility(&focus);
}

void TrendView::keyPressEvent(QKeyEvent* e) {
  if (!chart_ || chart_->columns() == 0) return QAbstractScrollArea::keyPressEvent(e);
  const bool ctrl = e->modifiers() & Qt::ControlModifier;
  // Worked on as copies that may run past the edges; set_cursor clips them. Down on the last draw
  // leads to the first summary row.
  int row = cursor_row_, column = cursor_column_;
  switch (e->key()) {
    case Qt::Key_Left: --column; break;
    case Qt::Key_Right: ++column; break;
    case Qt::Key_Up: --row; break;
    case Qt::Key_Down: ++row; break;
    case Qt::Key_PageUp: row -= rows_in_sight(); break;
    case Qt::Key_PageDown: row += rows_in_sight(); break;
    case Qt::Key_Home:
      if (ctrl)
        row = 0;
      else
        column = 0;
      break;
    case Qt::Key_End:
      if (ctrl)
        row = table_rows() - 1;
      else
        column = chart_->columns() - 1;
      break;
    // The column is valid here: show_chart sets it to 0 when there are columns, and a chart
    // without any has returned above. The row plays no part.
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // The press a click on the value's caption is.
      emit value_clicked(chart_->tags[std::size_t(cursor_column_)]);
      return;
    default: return QAbstractScrollArea::keyPressEvent(e);
  }
  e->accept();
  set_cursor(row, column);
}

void TrendView::focusInEvent(QFocusEvent* e) {
  QAbstractScrollArea::focusInEvent(e);
  viewport()->update();
  // After the view's own focus event, which Qt sends once this returns.
  QTimer::singleShot(0, this, [this] { tell_cursor(); });
}

void TrendView::focusOutEvent(QFocusEvent* e) {
  QAbstractScrollArea::focusOutEvent(e);
  // Takes the cursor's frame away, which is painted only with the focus.
  viewport()->update();
}

// Whether the view was at the bottom is read before the new ranges can move the bar. A chart that
// fits whole has value and maximum 0, so it counts as at the bottom and shows its newest draw
// after shrinking.
void TrendView::resizeEvent(QResizeEvent* e) {
  // The newest draw stays in sight when the view grows or shrinks.
  const bool at_bottom = verticalScrollBar()->value() == verticalScrollBar()->maximum();
  QAbstractScrollArea::resizeEvent(e);
  fit_painter();
  update_scroll_bars();
  if (at_bottom) scroll_to_newest();
}

int TrendView::clickable_column(QPoint pos) const {
  if (!painter_) return -1;
  const auto part = painter_->part_at(viewport()->size(), pos.y(), pos.x(), chart_->rows(),
                                      verticalScrollBar()->value());
  // The header's second line holds the captions; its first the group names.
  const bool caption = part == TrendPainter::Part::header && pos.y() >= painter_->row_height();
  if (!caption && part != TrendPainter::Part::summary) return -1;
  // From viewport to chart coordinates: x 130 with left columns of 100 and a scroll of 50 is 80 in
  // the data.
  return painter_->column_at(pos.x() - painter_->left_width() + horizontalScrollBar()->value());
}

void TrendView::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return QAbstractScrollArea::mousePressEvent(e);
  const int column = clickable_column(e->position().toPoint());
  if (column >= 0) emit value_clicked(chart_->tags[std::size_t(column)]);
}

bool TrendView::viewportEvent(QEvent* e) {
  if (e->type() == QEvent::ToolTip && painter_) {
    auto* help = static_cast<QHelpEvent*>(e);
    const int column = clickable_column(help->pos());
    if (column >= 0) {
      const int tag = chart_->tags[std::size_t(column)];
      // The group may be null; the tip then has an empty group name.
      const auto* g = panel::group_of_tag(tag);
      QToolTip::showText(
          help->globalPos(),
          QStringLiteral("点击：在条件面板勾选或取消“%1 %2”")
              .arg(to_q(g ? g->name : std::string_view()), to_q(panel::caption_of_tag(tag))),
          viewport());
    } else {
      // Removes a tip still showing from a column the pointer has left.
      QToolTip::hideText();
    }
    return true;
  }
  return QAbstractScrollArea::viewportEvent(e);
}

}  // namespace numsieve::shell
