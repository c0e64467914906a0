// The history page's bar chart: where the value axis puts its ticks, which
// bar lies under a point, and what it draws (stacked bars reaching the
// right height, touching when they are full width, none for a zero).

#include <QImage>
#include <QTest>

#include "shell/history/bar_chart.h"

using numsieve::shell::StackedBarChart;
using numsieve::shell::StackedBars;

namespace {

const QColor kLow(0, 200, 0);
const QColor kHigh(200, 0, 0);

StackedBars three_bars(double width) {
  StackedBars b;
  b.title = QStringLiteral("测试");
  b.categories = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
  b.sets = {{QStringLiteral("低"), kLow, {10, 0, 4}}, {QStringLiteral("高"), kHigh, {0, 0, 6}}};
  b.most = 10;
  b.bar_width = width;
  return b;
}

// Rows of column `x` painted `colour`, top to bottom.
std::pair<int, int> rows_of(const QImage& image, int x, QColor colour) {
  int top = -1, bottom = -1;
  for (int y = 0; y < image.height(); ++y)
    if (image.pixelColor(x, y) == colour) {
      if (top < 0) top = y;
      bottom = y;
    }
  return {top, bottom};
}

}  // namespace

class BarChartTest : public QObject {
  Q_OBJECT
 private slots:
  void tick_steps_data();
  void tick_steps();
  void bars_are_drawn_to_scale_and_stacked();
  void full_width_bars_touch();
  void points_find_their_category();
  void clear_keeps_only_the_title();
};

void BarChartTest::tick_steps_data() {
  QTest::addColumn<int>("most");
  QTest::addColumn<int>("ticks");
  QTest::addColumn<int>("step");
  QTest::newRow("small axis counts by one") << 4 << 5 << 1;
  QTest::newRow("just over the ticks") << 6 << 5 << 2;
  QTest::newRow("tens") << 95 << 10 << 10;
  QTest::newRow("fifty") << 180 << 4 << 50;
  QTest::newRow("one tick") << 1000 << 1 << 1000;
  QTest::newRow("nothing to show") << 0 << 5 << 1;
  QTest::newRow("largest int") << 2147483647 << 10 << 500000000;
}

void BarChartTest::tick_steps() {
  QFETCH(int, most);
  QFETCH(int, ticks);
  QFETCH(int, step);
  QCOMPARE(numsieve::shell::tick_step(most, ticks), step);
}

void BarChartTest::bars_are_drawn_to_scale_and_stacked() {
  StackedBarChart chart;
  chart.resize(300, 240);
  chart.show_bars(three_bars(0.5));
  const QImage image = chart.grab().toImage().convertToFormat(QImage::Format_RGB32);
  const int width = 300;
  // Bar a (10 = the top of the axis) is all low colour; bar c is 4 low then
  // 6 high on top, together as tall as bar a; bar b has nothing.
  int a_x = -1, b_x = -1, c_x = -1;
  for (int x = 0; x < width; ++x) {
    const QPoint probe(x, 150);
    const int c = chart.category_at(probe);
    if (c == 0 && a_x < 0 && rows_of(image, x, kLow).first >= 0) a_x = x + 2;
    if (c == 1 && b_x < 0) b_x = x + 20;
    if (c == 2 && c_x < 0 && rows_of(image, x, kLow).first >= 0) c_x = x + 2;
  }
  QVERIFY(a_x > 0 && b_x > 0 && c_x > 0);
  const auto [a_top, a_bottom] = rows_of(image, a_x, kLow);
  const auto [c_low_top, c_low_bottom] = rows_of(image, c_x, kLow);
  const auto [c_high_top, c_high_bottom] = rows_of(image, c_x, kHigh);
  QCOMPARE(c_low_bottom, a_bottom);
  QCOMPARE(c_high_bottom + 1, c_low_top);  // stacked without a gap
  QCOMPARE(c_high_top, a_top);
  const int full = a_bottom - a_top + 1;
  QVERIFY(qAbs((c_low_bottom - c_low_top + 1) - full * 4 / 10) <= 1);
  QCOMPARE(rows_of(image, b_x, kLow).first, -1);
  QCOMPARE(rows_of(image, b_x, kHigh).first, -1);
}

void BarChartTest::full_width_bars_touch() {
  StackedBarChart chart;
  chart.resize(301, 240);
  StackedBars b = three_bars(1.0);
  b.sets = {{QStringLiteral("低"), kLow, {10, 10, 10}}};
  chart.show_bars(b);
  const QImage image = chart.grab().toImage().convertToFormat(QImage::Format_RGB32);
  // Along a row through the bars the colour runs unbroken from the first
  // bar's left edge to the last one's right edge.
  int first = -1, last = -1, painted = 0;
  for (int x = 0; x < image.width(); ++x)
    if (image.pixelColor(x, 150) == kLow) {
      if (first < 0) first = x;
      last = x;
      ++painted;
    }
  QVERIFY(first >= 0);
  QCOMPARE(painted, last - first + 1);
}

void BarChartTest::points_find_their_category() {
  StackedBarChart chart;
  chart.resize(300, 240);
  chart.show_bars(three_bars(0.5));
  QCOMPARE(chart.category_at(QPoint(2, 150)), -1);  // left of the axis
  QCOMPARE(chart.category_at(QPoint(150, 2)), -1);  // the title
  int seen = -1;
  for (int x = 0; x < 300; ++x) {
    const int c = chart.category_at(QPoint(x, 150));
    if (c < 0) continue;
    QVERIFY(c == seen || c == seen + 1);  // left to right, none skipped
    seen = c;
  }
  QCOMPARE(seen, 2);
}

void BarChartTest::clear_keeps_only_the_title() {
  StackedBarChart chart;
  chart.resize(300, 240);
  chart.show_bars(three_bars(0.5));
  chart.clear(QStringLiteral("空"));
  QCOMPARE(chart.bars().title, QStringLiteral("空"));
  QVERIFY(chart.bars().categories.isEmpty());
  QCOMPARE(chart.category_at(QPoint(150, 150)), -1);
  const QImage image = chart.grab().toImage();
  QVERIFY(!image.isNull());  // paints with nothing to draw
}

QTEST_MAIN(BarChartTest)
#include "bar_chart_test.moc"
