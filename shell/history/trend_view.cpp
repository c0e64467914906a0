/*
 * Keeps a chart and its painter together and translates between scroll bar positions, painted
 * pixels and the value under the mouse. show_chart replaces both, and update_scroll_bars derives
 * the scroll ranges from the viewport and the painter's sizes; painting, clicks and the point
 * functions read the bar values back as pixel offsets. The heat switch and the header marks are
 * stored here as well, so that they outlast a painter. Before the first chart there is no painter,
 * and the code that needs one tests for it.
 */
#include "shell/history/trend_view.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>
#include <algorithm>

#include "panel/catalogue.h"
#include "shell/common/text_bridge.h"

namespace numsieve::shell {

TrendView::TrendView(QWidget* parent) : QAbstractScrollArea(parent) {
  setObjectName(QStringLiteral("trend_view"));
  // Qt does not clear the viewport before a paint with this attribute, so paintEvent has to cover
  // it even when there is no chart.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  viewport()->setMouseTracking(false);
}

TrendView::~TrendView() = default;

void TrendView::show_chart(history::TrendChart chart) {
  // The old painter refers to the old chart, so it goes first; the new one is built on the chart
  // once that is in its final place on the heap.
  painter_.reset();
  chart_ = std::make_unique<history::TrendChart>(std::move(chart));
  painter_ = std::make_unique<TrendPainter>(*chart_, font());
  painter_->set_heat(heat_);
  painter_->set_header_marks(marks_);
  // setValue clamps to the current range, so the ranges must fit the new chart before the maximum
  // is read.
  update_scroll_bars();
  verticalScrollBar()->setValue(verticalScrollBar()->maximum());
  horizontalScrollBar()->setValue(0);
  viewport()->update();
}

void TrendView::set_heat(bool on) {
  heat_ = on;
  if (painter_) painter_->set_heat(on);
  viewport()->update();
}

void TrendView::set_header_marks(std::vector<TrendPainter::HeaderMark> marks) {
  marks_ = std::move(marks);
  if (painter_) painter_->set_header_marks(marks_);
  viewport()->update();
}

void TrendView::update_scroll_bars() {
  if (!painter_) {
    verticalScrollBar()->setRange(0, 0);
    horizontalScrollBar()->setRange(0, 0);
    return;
  }
  const QSize area = viewport()->size();
  // What is left for rows between the fixed header and footer, zero when the viewport is too low
  // for both.
  const int rows_h =
      std::max(0, area.height() - painter_->header_height() - painter_->footer_height());
  const int row_h = painter_->row_height();
  // At the maximum the last row ends where the footer begins: 100 rows of 20 pixels with 300
  // pixels of room give 2000 - 300 = 1700.
  verticalScrollBar()->setRange(0, std::max(0, chart_->rows() * row_h - rows_h));
  verticalScrollBar()->setSingleStep(row_h);
  // A page is one row less than the room, so a row stays in sight as context, but it is at least
  // one row.
  verticalScrollBar()->setPageStep(std::max(row_h, rows_h - row_h));
  const int data_w = std::max(0, area.width() - painter_->left_width());
  horizontalScrollBar()->setRange(0, std::max(0, painter_->data_width() - data_w));
  horizontalScrollBar()->setSingleStep(painter_->column_width());
  horizontalScrollBar()->setPageStep(std::max(painter_->column_width(), data_w));
}

std::pair<int, int> TrendView::visible_rows() const {
  if (!painter_) return {0, 0};
  const int row_h = painter_->row_height();
  const int y = verticalScrollBar()->value();
  const int rows_h =
      std::max(0, viewport()->height() - painter_->header_height() - painter_->footer_height());
  // The first row rounds down and the end rounds up, so rows cut by an edge count. With 20-pixel
  // rows, y = 30 and 100 pixels of room, this gives 30 / 20 = 1 and 149 / 20 = 7, thus rows 1 to
  // 6.
  return {std::min(chart_->rows(), y / row_h),
          std::min(chart_->rows(), (y + rows_h + row_h - 1) / row_h)};
}

QPoint TrendView::header_point(int column) const {
  if (!painter_) return {};
  // One and a half rows down is the middle of the caption line. A column scrolled out of sight
  // gives an x outside the data area, as nothing is clamped.
  return {painter_->left_width() + column * painter_->column_width() +
              painter_->column_width() / 2 - horizontalScrollBar()->value(),
          painter_->row_height() * 3 / 2};
}

QPoint TrendView::summary_point(int column, int k) const {
  if (!painter_) return {};
  return {header_point(column).x(), viewport()->height() - painter_->footer_height() +
                                        k * painter_->row_height() + painter_->row_height() / 2};
}

void TrendView::paintEvent(QPaintEvent*) {
  QPainter p(viewport());
  if (!painter_) {
    p.fillRect(viewport()->rect(), Qt::white);
    return;
  }
  // The vertical offset counts from the top of row 0, so the whole chart is passed and the painter
  // picks the rows inside the area.
  painter_->paint(p, viewport()->size(), 0, chart_->rows(), verticalScrollBar()->value(),
                  horizontalScrollBar()->value());
}

void TrendView::resizeEvent(QResizeEvent* e) {
  // The newest draw stays in sight when the view grows or shrinks.
  const bool at_bottom = verticalScrollBar()->value() == verticalScrollBar()->maximum();
  QAbstractScrollArea::resizeEvent(e);
  // This moves the maximum, so whether the view stood at the bottom had to be read before it.
  update_scroll_bars();
  if (at_bottom) verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

int TrendView::clickable_column(QPoint pos) const {
  if (!painter_) return -1;
  const auto part = painter_->part_at(viewport()->size(), pos.y(), pos.x());
  // The header's second line holds the captions; its first the group names.
  const bool caption = part == TrendPainter::Part::header && pos.y() >= painter_->row_height();
  if (!caption && part != TrendPainter::Part::summary) return -1;
  // Undoes the shift of the left columns and the scrolling: with a left width of 202 and a scroll
  // of 48, x = 210 becomes 56, which is column 2 when columns are 24 wide.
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
      const auto* g = panel::group_of_tag(tag);
      QToolTip::showText(
          help->globalPos(),
          QStringLiteral("点击：在条件面板勾选或取消“%1 %2”")
              .arg(to_q(g ? g->name : std::string_view()), to_q(panel::caption_of_tag(tag))),
          viewport());
    } else {
      QToolTip::hideText();
    }
    return true;
  }
  return QAbstractScrollArea::viewportEvent(e);
}

}  // namespace numsieve::shell
