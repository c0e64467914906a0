#pragma once
// The scrolling view of a trend chart on the 走势图 page. The header, the
// left columns and the summary stay put; the rows scroll under them, newest
// at the bottom, and a paint covers only the rows inside the viewport. A
// click on a value's caption or on one of its summary cells names the value
// (value_clicked); the page decides what it does.
//
// From the keyboard: a cell cursor (drawn as a frame while the view has the
// focus) moves with the arrows, Page Up/Down (a screen of rows), Home/End
// (the first and last value) and Ctrl+Home/Ctrl+End (the oldest draw and the
// last summary row); Space or Enter names the value under it, as a click on
// its caption does. A screen reader meets the chart as a table
// (trend_accessible.h): a row per draw and per summary row, a column per
// value, each cell named by history::trend_cell_name, the cursor's cell
// as its focused cell.

#include <QAbstractScrollArea>
#include <memory>
#include <utility>
#include <vector>

#include "history/trend.h"
#include "shell/history/trend_painter.h"

namespace numsieve::shell {

class TrendView final : public QAbstractScrollArea {
  Q_OBJECT
 public:
  explicit TrendView(QWidget* parent = nullptr);
  ~TrendView() override;

  // Shows `chart`, scrolled to the newest draw (the bottom) and the first
  // column. The heat switch and the header marks carry over.
  void show_chart(history::TrendChart chart);
  void set_heat(bool on);
  void set_header_marks(std::vector<TrendPainter::HeaderMark> marks);

  // Null before the first chart.
  const history::TrendChart* chart() const { return chart_.get(); }
  // What the view paints with: the view's font, or a smaller one where the
  // view is too low for kRowsInSight draws in it (down to kSmallestFontPx).
  const TrendPainter* chart_painter() const { return painter_.get(); }
  // What a picture or a printout is painted with: always the view's font.
  const TrendPainter* export_painter() const;
  static constexpr int kSmallestFontPx = 9;

  // The rows the viewport shows now, wholly or in part: [first, end).
  std::pair<int, int> visible_rows() const;
  // Where the header cell of `column` is, in viewport coordinates (its
  // centre), and that of its summary row `k` (0..4); for tests and the
  // keyboard-less clicks of scripts.
  QPoint header_point(int column) const;
  QPoint summary_point(int column, int k) const;

  // The cell cursor: row 0..rows−1 are the draws, rows..rows+4 the summary
  // rows; column 0..columns−1. (-1, -1) without a chart.
  int cursor_row() const { return cursor_row_; }
  int cursor_column() const { return cursor_column_; }
  void set_cursor(int row, int column);  // clipped to the chart
  // Where a cell is drawn in the viewport now (empty when out of sight).
  QRect cell_rect(int row, int column) const;
  // Draw rows wholly in sight at once.
  int rows_in_sight() const;
  // The draws the view keeps in sight beside a summary that stays put; a
  // shorter view lets the summary scroll with the draws instead.
  static constexpr int kRowsInSight = 15;
  // Rows a screen reader counts: the draws and the five summary rows.
  int table_rows() const { return chart_ ? chart_->rows() + 5 : 0; }

 signals:
  void value_clicked(int tag);
  // The chart shown was replaced (a screen reader's table changes with it).
  void chart_replaced();

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  bool viewportEvent(QEvent* e) override;

 private:
  void update_scroll_bars();
  // The painter's font for the view's height (see chart_painter).
  void fit_painter();
  // The column under a viewport point in the header or summary, or -1.
  int clickable_column(QPoint p) const;

  std::unique_ptr<history::TrendChart> chart_;
  std::unique_ptr<TrendPainter> painter_;
  mutable std::unique_ptr<TrendPainter> export_painter_;  // when painter_'s font is smaller
  bool heat_ = true;
  std::vector<TrendPainter::HeaderMark> marks_;
  int cursor_row_ = -1;
  int cursor_column_ = -1;
  void show_cursor();            // scrolls the cursor's cell into sight, repaints
  void tell_cursor() const;      // a screen reader hears the cell under it
  int rows_area_height() const;  // between the header and a summary that stays put
  void scroll_to_newest();
};

}  // namespace numsieve::shell
