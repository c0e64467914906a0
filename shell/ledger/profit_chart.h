#pragma once
// The running profit of the settled bets as a line over them, drawn with
// QPainter as the project's other charts are (no Qt Charts): a title, a
// value axis with 1/2/5 × 10ⁿ ticks through 0 (a loss goes below it), the
// line, a dot per bet (red where the bet won, green where it lost), the
// first and last issue under the line, and a tool tip per bet.

#include <QString>
#include <QWidget>
#include <vector>

#include "history/ledger_text.h"

namespace numsieve::shell {

class ProfitChart final : public QWidget {
  Q_OBJECT
 public:
  explicit ProfitChart(QWidget* parent = nullptr);

  void show_points(const QString& title, std::vector<history::ProfitPoint> points);
  const std::vector<history::ProfitPoint>& points() const { return points_; }
  const QString& title() const { return title_; }
  // The lowest and highest value of the axis (0 among them).
  std::pair<long long, long long> axis() const;
  // The point under widget point `p`, -1 when none.
  int point_at(QPoint p) const;

  QSize sizeHint() const override { return {480, 200}; }
  QSize minimumSizeHint() const override { return {160, 140}; }

 protected:
  void paintEvent(QPaintEvent*) override;
  bool event(QEvent* e) override;  // tool tips

 private:
  QRect plot() const;
  QPoint place(std::size_t i, const QRect& plot) const;

  QString title_;
  std::vector<history::ProfitPoint> points_;
};

}  // namespace numsieve::shell
