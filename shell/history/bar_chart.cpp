/*
 * Lays out and paints a stacked bar chart and answers tool tips for it. show_bars and clear
 * replace the stored data and request a repaint; nothing else is cached, so painting and hit
 * testing each compute the layout afresh from the current size, font and data. An empty category
 * list means an empty chart: paintEvent stops after the title and category_at finds nothing.
 */
#include "shell/history/bar_chart.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>
#include <cmath>
#include <utility>

namespace numsieve::shell {
namespace {

constexpr int kMargin = 6;
constexpr int kLegendBox = 12;
constexpr int kLegendGap = 16;  // between two sets' entries

QFont title_font(QFont f) {
  f.setBold(true);
  return f;
}

// A set may be shorter than the category list: with three values, category 5 counts as 0. Negative
// values count as 0 too, so a stack never shrinks.
int value_of(const StackedBars::Set& set, int category) {
  return category < int(set.values.size()) ? std::max(0, set.values[std::size_t(category)]) : 0;
}

// Left and right edge of category `i` of `count` in `plot`, whole pixels, so
// that bars of full width meet without gaps or overlaps.
std::pair<int, int> cell(const QRect& plot, int i, int count) {
  // The right edge is exclusive and rounded just like the next cell's left edge. Three categories
  // in 100 pixels get the edges 0, 33, 67 and 100.
  const double w = double(plot.width()) / count;
  return {plot.left() + int(std::lround(i * w)), plot.left() + int(std::lround((i + 1) * w))};
}

}  // namespace

// Tries 1, 2, 5, 10, 20 and so on until the rounded-up number of steps fits. For most 37 and 5
// ticks, step 5 needs 8 steps and step 10 needs 4, so the result is 10.
int tick_step(int most, int most_ticks) {
  most = std::max(most, 1);
  most_ticks = std::max(most_ticks, 1);
  for (long long power = 1;; power *= 10)
    for (const int factor : {1, 2, 5}) {
      const long long step = power * factor;
      if ((most + step - 1) / step <= most_ticks || step >= most) return int(step);
    }
}

StackedBarChart::StackedBarChart(QWidget* parent) : QWidget(parent) {
  // Qt no longer clears the background, so paintEvent has to fill the whole widget first.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void StackedBarChart::clear(const QString& title) {
  bars_ = StackedBars{};
  bars_.title = title;
  update();
}

void StackedBarChart::show_bars(StackedBars bars) {
  // The value axis divides by most, so it must not be 0 even when the values all are.
  bars.most = std::max(bars.most, 1);
  bars.bar_width = std::clamp(bars.bar_width, 0.05, 1.0);
  bars_ = std::move(bars);
  update();
}

QSize StackedBarChart::sizeHint() const { return {480, 240}; }
QSize StackedBarChart::minimumSizeHint() const { return {160, 180}; }

// Cuts the title and the legend off the top of the area, then reserves room for the axis texts on
// the left and below; what remains is the plot.
StackedBarChart::Layout StackedBarChart::layout() const {
  const QFontMetrics fm(font());
  const QFontMetrics title_fm(title_font(font()));
  Layout l;
  QRect area = rect().adjusted(kMargin, kMargin, -kMargin, -kMargin);
  l.title = QRect(area.left(), area.top(), area.width(), title_fm.height() + 4);
  area.setTop(l.title.bottom() + 1);
  if (!bars_.sets.empty()) {
    l.legend = QRect(area.left(), area.top(), area.width(), fm.height() + 4);
    area.setTop(l.legend.bottom() + 5);
  }
  // Value axis: its title turned on its side, then the tick labels.
  const int ticks = std::clamp((area.height() - 2 * fm.height()) / (2 * fm.height()), 1, 10);
  // Allows two text lines of height per tick. With an area of 200 pixels and lines of 16, (200 -
  // 32) / 32 gives 5 ticks.
  l.tick_step = tick_step(bars_.most, ticks);
  // The highest tick at or below most, for example 30 for most 37 and step 10. Its label has the
  // most digits, so its width sets the left margin.
  const int top_tick = bars_.most / l.tick_step * l.tick_step;
  int left = area.left() + fm.horizontalAdvance(QString::number(top_tick)) + 6;
  if (!bars_.value_title.isEmpty()) left += fm.height() + 4;
  const int label_height = bars_.category_labels ? fm.height() + 4 : 4;
  // Half a line above the plot for the top tick's label.
  l.plot = QRect(
      QPoint(left, area.top() + fm.height() / 2),
      QPoint(area.right() - fm.horizontalAdvance(QLatin1Char('0')), area.bottom() - label_height));
  // A tiny widget would leave an empty or negative plot, and later code divides by its width.
  if (l.plot.width() < 1) l.plot.setWidth(1);
  if (l.plot.height() < 1) l.plot.setHeight(1);
  l.categories = QRect(l.plot.left(), l.plot.bottom() + 1, l.plot.width(), label_height);
  return l;
}

int StackedBarChart::category_at(QPoint p) const {
  const int count = int(bars_.categories.size());
  if (count == 0) return -1;
  const QRect plot = layout().plot;
  if (!plot.contains(p)) return -1;
  // The share of the width picks the category: with 4 categories in 100 pixels, offset 60 gives
  // 2.4 and so category 2.
  const int i = std::min(count - 1, int(double(p.x() - plot.left()) * count / plot.width()));
  return std::max(i, 0);
}

void StackedBarChart::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().color(QPalette::Base));
  const Layout l = layout();
  const QFontMetrics fm(font());

  p.setFont(title_font(font()));
  p.setPen(palette().color(QPalette::Text));
  p.drawText(l.title, Qt::AlignCenter | Qt::TextSingleLine,
             QFontMetrics(p.font()).elidedText(bars_.title, Qt::ElideRight, l.title.width()));
  p.setFont(font());
  const int count = int(bars_.categories.size());
  if (count == 0) return;

  // Legend, centred.
  int legend_width = 0;
  for (const auto& set : bars_.sets)
    legend_width += kLegendBox + 4 + fm.horizontalAdvance(set.name) + kLegendGap;
  // legend_width counts a gap after the last entry too, which is added back for centring. A legend
  // wider than the chart starts at the left edge.
  int x = l.legend.left() + std::max(0, (l.legend.width() - legend_width + kLegendGap) / 2);
  for (const auto& set : bars_.sets) {
    const QRect box(x, l.legend.center().y() - kLegendBox / 2, kLegendBox, kLegendBox);
    p.fillRect(box, set.colour);
    x = box.right() + 5;
    const int w = fm.horizontalAdvance(set.name);
    p.drawText(QRect(x, l.legend.top(), w, l.legend.height()), Qt::AlignVCenter, set.name);
    x += w + kLegendGap;
  }

  // Value axis: grid lines and labels at each tick.
  const QColor grid = palette().color(QPalette::Mid).lighter(130);
  // Pixel row of a value: 0 lies on the plot's bottom row. In a plot 100 pixels high with most 40,
  // value 10 lies 25 pixels above it.
  const auto y_of = [&](int value) {
    return l.plot.bottom() - int(std::lround(double(value) * l.plot.height() / bars_.most));
  };
  for (int v = 0; v <= bars_.most; v += l.tick_step) {
    const int y = y_of(v);
    p.setPen(grid);
    p.drawLine(l.plot.left(), y, l.plot.right(), y);
    p.setPen(palette().color(QPalette::Text));
    p.drawText(QRect(0, y - fm.height() / 2, l.plot.left() - 4, fm.height()),
               Qt::AlignRight | Qt::AlignVCenter, QString::number(v));
    if (v > bars_.most - l.tick_step) break;  // no overflow past the top
  }
  if (!bars_.value_title.isEmpty()) {
    p.save();
    // After the turn by -90 degrees x runs up the widget and y to the right, so the text box is as
    // wide as the plot is high.
    p.translate(kMargin, l.plot.center().y());
    p.rotate(-90);
    p.drawText(QRect(-l.plot.height() / 2, 0, l.plot.height(), fm.height()), Qt::AlignCenter,
               bars_.value_title);
    p.restore();
  }

  // Bars, each category's sets stacked from the bottom.
  for (int i = 0; i < count; ++i) {
    const auto [left, right] = cell(l.plot, i, count);
    const int full = right - left;
    // With very many categories a bar still gets one pixel and stays visible.
    const int w = std::max(1, int(std::lround(full * bars_.bar_width)));
    const int bar_left = left + (full - w) / 2;
    int sum = 0;
    for (const auto& set : bars_.sets) {
      const int v = value_of(set, i);
      if (v == 0) continue;
      // Both edges come from running sums, so neighbouring segments share an edge: values 3 and 4
      // cover 0 to 3 and 3 to 7. The top is cut at most; a set that would start at or above it has
      // bottom <= top and is not drawn.
      const int bottom = y_of(sum);
      sum += v;
      const int top = y_of(std::min(sum, bars_.most));
      if (bottom > top) p.fillRect(QRect(bar_left, top + 1, w, bottom - top), set.colour);
    }
  }
  // The axis lines come after the bars, which would otherwise cover the bottom row.
  p.setPen(palette().color(QPalette::Dark));
  p.drawLine(l.plot.bottomLeft(), l.plot.bottomRight());
  p.drawLine(l.plot.bottomLeft(), l.plot.topLeft());

  // Category labels: every k-th one, so that neighbours never touch.
  if (!bars_.category_labels) return;
  int widest = 0;
  for (const QString& c : bars_.categories) widest = std::max(widest, fm.horizontalAdvance(c));
  const double cell_width = double(l.plot.width()) / count;
  // With labels up to 30 pixels wide and cells of 10, (30 + 6) / 10 rounds up to 4, so every
  // fourth category is labelled.
  const int every = std::max(1, int(std::ceil((widest + 6) / cell_width)));
  p.setPen(palette().color(QPalette::Text));
  for (int i = 0; i < count; i += every) {
    const auto [left, right] = cell(l.plot, i, count);
    const int centre = (left + right) / 2;
    p.drawText(QRect(centre - widest / 2 - 3, l.categories.top() + 2, widest + 6, fm.height()),
               Qt::AlignHCenter | Qt::AlignTop, bars_.categories[i]);
  }
}

bool StackedBarChart::event(QEvent* e) {
  if (e->type() != QEvent::ToolTip) return QWidget::event(e);
  auto* help = static_cast<QHelpEvent*>(e);
  const int i = category_at(help->pos());
  if (i < 0) {
    QToolTip::hideText();
    // Qt offers an ignored tool tip event to the parent widget, which may have a tip of its own.
    e->ignore();
    return true;
  }
  QString text = bars_.categories[i];
  for (const auto& set : bars_.sets)
    text +=
        QStringLiteral("\n") + set.name + QStringLiteral("：") + QString::number(value_of(set, i));
  QToolTip::showText(help->globalPos(), text, this);
  return true;
}

}  // namespace numsieve::shell
