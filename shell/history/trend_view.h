#pragma once
// The scrolling view of a trend chart on the 走势图 page. The header, the
// left columns and the summary stay put; the rows scroll under them, newest
// at the bottom, and a paint covers only the rows inside the viewport. A
// click on a value's caption or on one of its summary cells names the value
// (value_clicked); the page decides what it does.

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
  const TrendPainter* chart_painter() const { return painter_.get(); }

  // The rows the viewport shows now, wholly or in part: [first, end).
  std::pair<int, int> visible_rows() const;
  // Where the header cell of `column` is, in viewport coordinates (its
  // centre), and that of its summary row `k` (0..4); for tests and the
  // keyboard-less clicks of scripts.
  QPoint header_point(int column) const;
  QPoint summary_point(int column, int k) const;

 signals:
  void value_clicked(int tag);

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  bool viewportEvent(QEvent* e) override;

 private:
  void update_scroll_bars();
  // The column under a viewport point in the header or summary, or -1.
  int clickable_column(QPoint p) const;

  std::unique_ptr<history::TrendChart> chart_;
  std::unique_ptr<TrendPainter> painter_;
  bool heat_ = true;
  std::vector<TrendPainter::HeaderMark> marks_;
};

}  // namespace numsieve::shell
