#pragma once
// A stacked bar chart drawn with QPainter: a title, a legend of the sets, a
// value axis from 0 with whole-number ticks and a row of category labels
// under the bars. The history page shows the hits and misses of each draw
// and the 遗漏 of a group's values with it. Hovering a bar shows its
// category and values.

#include <QColor>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <vector>

namespace numsieve::shell {

struct StackedBars {
  struct Set {
    QString name;
    QColor colour;
    std::vector<int> values;  // one per category; missing ones count 0
  };
  QString title;
  QStringList categories;
  std::vector<Set> sets;        // stacked from the bottom up
  QString value_title;          // beside the value axis
  int most = 1;                 // top of the value axis
  double bar_width = 0.5;       // share of a category's width, up to 1 (bars touch)
  bool category_labels = true;  // false: too many bars to label
};

class StackedBarChart final : public QWidget {
  Q_OBJECT
 public:
  explicit StackedBarChart(QWidget* parent = nullptr);

  // Empties the chart, keeping only `title`.
  void clear(const QString& title);
  void show_bars(StackedBars bars);
  const StackedBars& bars() const { return bars_; }

  // Category under widget point `p`, -1 outside the bars' area.
  int category_at(QPoint p) const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent*) override;
  bool event(QEvent* e) override;  // tool tips

 private:
  struct Layout {
    QRect title;
    QRect legend;
    QRect plot;        // the bars' area
    QRect categories;  // labels under the plot
    int tick_step = 1;
  };
  Layout layout() const;

  StackedBars bars_;
};

// Distance between value-axis ticks for an axis from 0 to `most`: 1, 2 or 5
// times a power of ten, giving at most `most_ticks` steps.
int tick_step(int most, int most_ticks);

}  // namespace numsieve::shell
