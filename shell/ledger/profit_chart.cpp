/*
 * Draws the running profit as a line in a widget and answers tool tips for its points. show_points
 * replaces the data and asks for a repaint; nothing derived is stored. axis() gives the value
 * range, plot() the rectangle left after title and labels, and place() maps a point into it.
 * Painting and tool tips both go through these, so the spot that answers the mouse is the spot
 * that was drawn.
 */
#include "shell/ledger/profit_chart.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>
#include <cmath>

#include "history/backtest_text.h"
#include "shell/common/text_bridge.h"
#include "shell/history/bar_chart.h"

namespace numsieve::shell {
namespace {

constexpr int kMargin = 6;
const QColor kWin(200, 30, 30);
const QColor kLoss(0, 130, 0);
const QColor kLine(60, 90, 160);

}  // namespace

ProfitChart::ProfitChart(QWidget* parent) : QWidget(parent) {
  // Qt then doesn't clear the background, so paintEvent must fill the whole widget first.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void ProfitChart::show_points(const QString& title, std::vector<history::ProfitPoint> points) {
  title_ = title;
  points_ = std::move(points);
  update();
}

// Both ends start from 0, so 0 is on the axis even if the values are all gains. With no points, or
// only zeros, the range becomes 0 to 1, which keeps the divisions by high - low from dividing by
// zero.
std::pair<long long, long long> ProfitChart::axis() const {
  long long low = 0, high = 0;
  for (const auto& p : points_) {
    low = std::min(low, p.running);
    high = std::max(high, p.running);
  }
  if (low == high) high = low + 1;
  return {low, high};
}

QRect ProfitChart::plot() const {
  const QFontMetrics fm(font());
  const auto [low, high] = axis();
  // Either end may have the longer label: -1000 is wider than 200.
  const int label = std::max(fm.horizontalAdvance(QString::number(low)),
                             fm.horizontalAdvance(QString::number(high)));
  QRect r = rect().adjusted(kMargin + label + 6, kMargin + 2 * fm.height() + 4, -kMargin - 4,
                            -kMargin - fm.height() - 4);
  // A tiny widget would leave a negative size; 1 keeps the mapping valid.
  if (r.width() < 1) r.setWidth(1);
  if (r.height() < 1) r.setHeight(1);
  return r;
}

// Spaces points evenly by position, not by issue number. On an axis of -100 to 300 and a height of
// 200, a value of 0 lies 50 above the bottom. A single point goes to the middle, as there is no
// gap to divide by. `i` must be a valid index.
QPoint ProfitChart::place(std::size_t i, const QRect& plot) const {
  const auto [low, high] = axis();
  const double x = points_.size() < 2
                       ? plot.center().x()
                       : plot.left() + double(i) * plot.width() / double(points_.size() - 1);
  const double y =
      plot.bottom() - double(points_[i].running - low) * plot.height() / double(high - low);
  return {int(std::lround(x)), int(std::lround(y))};
}

// Only the horizontal distance counts, so the mouse may be well above or below the line. The
// nearest point within 8 pixels wins, and on a tie the later one.
int ProfitChart::point_at(QPoint p) const {
  if (points_.empty()) return -1;
  const QRect r = plot();
  if (p.x() < r.left() - 4 || p.x() > r.right() + 4) return -1;
  int best = -1, best_distance = 8;
  for (std::size_t i = 0; i < points_.size(); ++i) {
    const int d = std::abs(place(i, r).x() - p.x());
    if (d <= best_distance) {
      best_distance = d;
      best = int(i);
    }
  }
  return best;
}

void ProfitChart::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().color(QPalette::Base));
  const QFontMetrics fm(font());
  QFont bold = font();
  bold.setBold(true);
  p.setFont(bold);
  p.setPen(palette().color(QPalette::Text));
  p.drawText(QRect(kMargin, kMargin, width() - 2 * kMargin, fm.height() + 4), Qt::AlignCenter,
             QFontMetrics(bold).elidedText(title_, Qt::ElideRight, width() - 2 * kMargin));
  p.setFont(font());
  if (points_.empty()) {
    p.drawText(rect(), Qt::AlignCenter, QStringLiteral("还没有开奖的投注"));
    return;
  }
  const QRect r = plot();
  const auto [low, high] = axis();
  const auto y_of = [&](long long v) {
    return r.bottom() - int(std::lround(double(v - low) * r.height() / double(high - low)));
  };
  // Ticks: a step of 1, 2 or 5 × 10ⁿ, counted from 0 both ways.
  const int most_ticks = std::clamp(r.height() / (2 * fm.height()), 1, 8);
  const long long span = high - low;
  // The span is capped before the cast so that it fits an int.
  long long step = tick_step(int(std::min<long long>(span, 1'000'000'000)), most_ticks);
  if (step < 1) step = 1;
  const QColor grid = palette().color(QPalette::Mid).lighter(130);
  // The division cuts toward zero: a low of -16 with step 10 starts at -10, so the ticks are
  // multiples of the step and meet 0.
  for (long long v = (low / step) * step; v <= high; v += step) {
    if (v < low) continue;
    const int y = y_of(v);
    p.setPen(v == 0 ? palette().color(QPalette::Dark) : grid);
    p.drawLine(r.left(), y, r.right(), y);
    p.setPen(palette().color(QPalette::Text));
    p.drawText(QRect(0, y - fm.height() / 2, r.left() - 4, fm.height()),
               Qt::AlignRight | Qt::AlignVCenter, QString::number(v));
  }
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(QPen(kLine, 2));
  for (std::size_t i = 1; i < points_.size(); ++i) p.drawLine(place(i - 1, r), place(i, r));
  p.setPen(Qt::NoPen);
  // Above 400 points the dots are left out and only the line is drawn.
  for (std::size_t i = 0; i < points_.size() && points_.size() <= 400; ++i) {
    p.setBrush(points_[i].profit >= 0 ? kWin : kLoss);
    p.drawEllipse(place(i, r), 3, 3);
  }
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(palette().color(QPalette::Text));
  const QRect under(r.left(), r.bottom() + 4, r.width(), fm.height());
  p.drawText(under, Qt::AlignLeft | Qt::AlignTop,
             QStringLiteral("第 %1 期").arg(points_.front().issue));
  p.drawText(under, Qt::AlignRight | Qt::AlignTop,
             QStringLiteral("第 %1 期").arg(points_.back().issue));
}

bool ProfitChart::event(QEvent* e) {
  if (e->type() != QEvent::ToolTip) return QWidget::event(e);
  auto* help = static_cast<QHelpEvent*>(e);
  const int i = point_at(help->pos());
  // No point near: an old tip is hidden, and the event counts as handled though ignored.
  if (i < 0) {
    QToolTip::hideText();
    e->ignore();
    return true;
  }
  const history::ProfitPoint& pt = points_[std::size_t(i)];
  QToolTip::showText(
      help->globalPos(),
      QStringLiteral("第 %1 笔，%2 第 %3 期\n盈亏 %4 元，累计 %5 元")
          .arg(pt.id)
          .arg(to_q(history::lottery_name(pt.lottery)))
          .arg(pt.issue)
          .arg(to_q(history::signed_text(pt.profit)), to_q(history::signed_text(pt.running))),
      this);
  return true;
}

}  // namespace numsieve::shell
