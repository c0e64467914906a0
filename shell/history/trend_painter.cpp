/*
 * Draws a trend chart with QPainter. The constructor measures the font once and derives row
 * height, column widths, laid-out captions and the column drawn in each row; the paint methods
 * then only place these. Screen painting and the titled picture both go through paint_chart(),
 * which paints the rows, then summary and legend, and the header last so that it covers what
 * scrolls beneath it. Size queries and hit testing use the same measures as the painting, so a
 * change to one has to be made in the other. The const paint methods fill mutable caches of texts
 * and discs, so one painter must not be used by two threads at once.
 */
#include "shell/history/trend_painter.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

#include "history/trend_text.h"
#include "panel/catalogue.h"
#include "shell/common/text_bridge.h"

namespace numsieve::shell {
namespace {

const QColor kGrid(222, 226, 232);
const QColor kFifth(170, 180, 195);  // every fifth row, and between sections
const QColor kHeaderBack(232, 240, 250);
const QColor kSummaryBack(245, 245, 240);
const QColor kOmissionText(110, 110, 110);
// Drawn values: one colour per position in the digit chart, as players know
// them from paper charts; a group chart uses the first.
const QColor kDrawn[] = {QColor(205, 40, 40), QColor(30, 90, 200), QColor(20, 140, 60)};

}  // namespace

// The 5 spare pixels leave room around the text for the grid line and the disc: a font 15 pixels
// high gives a row of 20 and a disc of 17.
int TrendPainter::row_height_for(const QFont& font) { return QFontMetrics(font).height() + 5; }

// The final white is for a value outside the four cases. The legend uses this function too, so its
// swatches match the tinted cells.
QColor heat_colour(history::Heat heat) {
  switch (heat) {
    case history::Heat::hot: return QColor(255, 208, 196);
    case history::Heat::warm: return QColor(255, 238, 180);
    case history::Heat::cool: return QColor(214, 232, 250);
    case history::Heat::cold: return QColor(165, 200, 240);
  }
  return Qt::white;
}

// Everything derived here is a snapshot: captions_, theoretical_ and drawn_ are indexed by the
// chart's columns, sections and rows. If the chart changes afterwards they no longer fit it, and a
// new painter has to be made.
TrendPainter::TrendPainter(const history::TrendChart& chart, const QFont& font)
    : chart_(&chart), font_(font) {
  // Sizes in pixels of the screen: a printer (or a picture) of another
  // resolution scales the whole chart, texts included, instead of drawing
  // points of its own resolution into cells measured on the screen.
  font_.setPixelSize(QFontInfo(font).pixelSize());
  // Copied after the pixel size is set, so that both fonts have the same size and differ only in
  // weight.
  bold_ = font_;
  bold_.setBold(true);
  const QFontMetrics fm(font_);
  const QFontMetrics fb(bold_);
  row_h_ = row_height_for(font_);
  // Seven digits are the least width, even for a chart without draws. The 12 gives 6 pixels on
  // either side, since the texts are centred.
  issue_w_ = fm.horizontalAdvance(QStringLiteral("2026001")) + 12;
  // Digits are as wide as each other: the longest issue number decides.
  std::size_t digits = 0;
  for (const auto& d : chart.draws()) digits = std::max(digits, std::to_string(d.issue).size());
  issue_w_ =
      std::max(issue_w_, fm.horizontalAdvance(QString(qsizetype(digits), QLatin1Char('0'))) + 12);
  date_w_ = fm.horizontalAdvance(QStringLiteral("2026-01-01")) + 12;
  number_w_ = fb.horizontalAdvance(QStringLiteral("开奖号")) + 12;
  // The 试机号 has a column only in a chart with one.
  if (std::any_of(chart.draws().begin(), chart.draws().end(),
                  [](const history::Draw& d) { return d.has_test_number(); }))
    test_w_ = fb.horizontalAdvance(QStringLiteral("试机号")) + 12;
  // The summary's names sit in the left columns too.
  const int name_w = fb.horizontalAdvance(QStringLiteral("平均遗漏")) + 12;
  // The date column takes up the whole shortfall. With 150 pixels of left columns and a name
  // needing 162, it grows by 12 and left_width() becomes exactly 162.
  if (left_width() < name_w) date_w_ += name_w - left_width();

  // A column is as wide as the widest text measured for it, and all columns share one width, so
  // that x converts to a column by a plain division. Captions are measured in bold and figures in
  // the plain font, as they are drawn.
  int widest = fm.horizontalAdvance(QStringLiteral("00"));
  for (int tag : chart.tags) {
    theoretical_.push_back(history::theoretical_omission(tag));
    const QString caption = to_q(panel::caption_of_tag(tag));
    widest = std::max(widest, fb.horizontalAdvance(caption));
    QStaticText text(caption);
    text.setTextFormat(Qt::PlainText);
    // The layout is made for this font and no scaling. Qt draws a static text with the painter's
    // current font and lays it out again if that differs, so callers set bold_ before drawing a
    // caption.
    text.prepare(QTransform(), bold_);
    captions_.push_back(std::move(text));
  }
  for (const auto& s : chart.summary)
    widest = std::max({widest, fm.horizontalAdvance(QString::number(s.max_omission)),
                       fm.horizontalAdvance(QString::number(s.occurrences))});
  // A column is at least 2 pixels wider than a row is high, so the disc of row_h_ - 3 fits even
  // with narrow captions: a 20 pixel row gives at least 22.
  column_w_ = std::max(widest + 10, row_h_ + 2);

  for (const auto& s : chart.sections) {
    std::vector<int> drawn;
    if (s.one_per_draw) {
      drawn.assign(std::size_t(chart.rows()), -1);
      for (int c = s.first_column; c < s.first_column + int(s.tags.size()); ++c)
        for (int r = 0; r < chart.rows(); ++r)
          if (chart.shows(r, c)) drawn[std::size_t(r)] = c;
    }
    // A section that may show several values a draw gets an empty vector: its place keeps drawn_
    // in step with the chart's sections, and paint_rows() takes the emptiness as "no joining
    // line".
    drawn_.push_back(std::move(drawn));
  }
}

// The value is the index into numbers_, so it must not be negative, and the cache grows to the
// largest value asked for. Growing moves the elements: use the returned reference before the next
// call.
const QStaticText& TrendPainter::number_text(int value) const {
  if (std::size_t(value) >= numbers_.size()) numbers_.resize(std::size_t(value) + 1);
  QStaticText& text = numbers_[std::size_t(value)];
  if (text.text().isEmpty()) {
    text.setText(QString::number(value));
    text.setTextFormat(Qt::PlainText);
    text.prepare(QTransform(), font_);
  }
  return text;
}

// The returned reference points into the cache, which a later call may clear or rehash. Use it at
// once and do not hold two of them.
const QStaticText& TrendPainter::text(const QString& s, bool bold) const {
  auto& cache = texts_[bold ? 1 : 0];
  // Scrolling through a long chart meets new issue numbers and dates: keep
  // the cache to a few screens of them.
  if (cache.size() > 4000) cache.clear();
  auto it = cache.find(s);
  if (it == cache.end()) {
    QStaticText t(s);
    t.setTextFormat(Qt::PlainText);
    t.prepare(QTransform(), bold ? bold_ : font_);
    it = cache.insert(s, t);
  }
  return *it;
}

// A text larger than its cell gets a negative margin and spills over equally on both sides; only
// the caller's clip cuts it. A text 14 wide in a cell of 24 starts 5 pixels in.
void TrendPainter::draw_centred(QPainter& p, const QRect& cell, const QStaticText& text) {
  const QSizeF size = text.size();
  p.drawStaticText(QPointF(cell.x() + (cell.width() - size.width()) / 2.0,
                           cell.y() + (cell.height() - size.height()) / 2.0),
                   text);
}

// Wide cells get a bar with round ends, others a circle. For a row of 20, a column of 24 gets a
// circle of 17, while one of 30 gets a bar 26 wide and 17 high with corners of 8.5. The caller
// sets brush, pen and antialiasing.
void TrendPainter::paint_disc(QPainter& p, const QRect& cell) const {
  const int d = row_h_ - 3;
  if (cell.width() > row_h_ + 4)
    p.drawRoundedRect(cell.adjusted(2, 1, -2, -2), d / 2.0, d / 2.0);
  else
    p.drawEllipse(QRectF(cell.center().x() - d / 2.0 + 0.5, cell.y() + 1.5, d, d));
}

// The image is the size of a whole cell with a transparent ground, so joining lines and grid show
// around the disc. A linear search is enough, since section_colour() yields at most the three
// colours of kDrawn. Adding a disc may move the others, so the reference is for immediate use.
const QImage& TrendPainter::disc(const QColor& colour) const {
  for (const auto& [c, image] : discs_)
    if (c == colour) return image;
  QImage image(column_w_, row_h_, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(Qt::NoPen);
  p.setBrush(colour);
  paint_disc(p, QRect(0, 0, column_w_, row_h_));
  // The painter has to finish before its image is moved into the cache.
  p.end();
  discs_.emplace_back(colour, std::move(image));
  return discs_.back().second;
}

// The footer is measured at the final width, because a wide title can leave the legend fewer
// lines. The title band counts even when the title is empty. With rows of 20, ten draws and a
// one-line legend: 26 + 40 + 200 + 120 = 386.
QSize TrendPainter::size_for_rows(int rows, const QString& title) const {
  const int width = std::max(full_width(), title.isEmpty() ? 0 : title_width(title));
  return {width, title_height() + header_height() + rows * row_h_ + footer_height(width)};
}

// 6 pixels on each side; paint_picture() starts the title at x = 6.
int TrendPainter::title_width(const QString& title) const {
  return QFontMetrics(bold_).horizontalAdvance(title) + 12;
}

int TrendPainter::column_at(int data_x) const {
  // The negative test is needed because integer division rounds towards zero: -5 / 24 would give
  // column 0. With columns of 24, x = 47 is column 1 and x = 48 column 2.
  if (data_x < 0 || data_x >= data_width()) return -1;
  return data_x / column_w_;
}

// With a fixed footer, rows and y_offset play no part. With a following one the result may lie
// under the header or be negative: 40 of header, ten rows of 20 and a scroll of 250 give -10.
// Callers have to cope with that.
int TrendPainter::footer_top(QSize area, int rows, int y_offset) const {
  if (!footer_follows_) return area.height() - footer_height(area.width());
  return header_height() + rows * row_h_ - y_offset;
}

// The order of the tests decides overlaps: the legend spans the full width, so it comes before the
// left columns, which in turn win over header and summary. Part::row also covers blank space below
// the last draw, so the caller still has to check the row it computes.
TrendPainter::Part TrendPainter::part_at(QSize area, int y, int x, int rows, int y_offset) const {
  if (y < 0 || y >= area.height() || x < 0 || x >= area.width()) return Part::none;
  const int summary_top = footer_top(area, rows, y_offset);
  // Without the header test, a footer scrolled up under the header would turn points in the header
  // into legend.
  if (y >= header_height() && y >= summary_top + summary_height()) return Part::legend;
  if (x < left_width()) return Part::left;
  if (y < header_height()) return Part::header;
  if (y >= summary_top) return Part::summary;
  return Part::row;
}

QColor TrendPainter::heat_colour(int omission, int column) const {
  return shell::heat_colour(history::heat_of(omission, theoretical_[std::size_t(column)]));
}

// Searches from the last section back for the first that starts at or before the column, which
// relies on sections being in column order. Colours repeat after three: the fourth section has the
// first one's colour again.
QColor TrendPainter::section_colour(int column) const {
  const auto& sections = chart_->sections;
  for (std::size_t i = sections.size(); i-- > 0;)
    if (column >= sections[i].first_column) return kDrawn[i % std::size(kDrawn)];
  return kDrawn[0];
}

void TrendPainter::paint(QPainter& p, QSize area, int begin, int end, int y_offset,
                         int x_offset) const {
  paint_chart(p, area, begin, end, y_offset, x_offset, chart_->summary);
}

void TrendPainter::paint_chart(QPainter& p, QSize area, int begin, int end, int y_offset,
                               int x_offset,
                               const std::vector<history::TrendSummary>& summary) const {
  p.save();
  p.fillRect(QRect(QPoint(0, 0), area), Qt::white);
  // Placed from end - begin as given, whereas paint_rows() clamps the range to the chart, so
  // callers should pass a range that lies within it.
  const int footer = footer_top(area, end - begin, y_offset);
  paint_rows(p, area, begin, end, y_offset, x_offset);
  // A summary that follows the rows passes under the header as they do.
  p.save();
  p.setClipRect(QRect(0, header_height(), area.width(), area.height() - header_height()));
  paint_summary(p, area, footer, x_offset, summary);
  paint_legend(p, area, footer + summary_height());
  p.restore();
  // The restore above has lifted the clip, so the header can paint its own band over anything that
  // reached it.
  paint_header(p, area, x_offset);
  p.restore();
}

void TrendPainter::paint_picture(QPainter& p, QSize area, int begin, int end, const QString& title,
                                 const std::vector<history::TrendSummary>& summary) const {
  p.save();
  const int band = title_height();
  p.fillRect(QRect(0, 0, area.width(), band), Qt::white);
  p.setFont(bold_);
  p.setPen(Qt::black);
  // The reference is used up before paint_chart() runs, whose header texts go into the same bold
  // cache.
  const QStaticText& t = text(title, true);
  p.drawStaticText(QPointF(6, (band - t.size().height()) / 2.0), t);
  // Moves the origin below the title, so paint_chart() works from (0, 0) as on screen, in an area
  // shorter by the band. The transform is then no longer the identity, which makes paint_rows()
  // draw discs as shapes.
  p.translate(0, band);
  paint_chart(p, QSize(area.width(), area.height() - band), begin, end, 0, 0, summary);
  p.restore();
}

// Paints in layers, each covering the one before: tints, omissions, grid, joining lines, discs
// with captions, and finally the left columns.
void TrendPainter::paint_rows(QPainter& p, QSize area, int begin, int end, int y_offset,
                              int x_offset) const {
  const history::TrendChart& c = *chart_;
  const int top = header_height();
  // A fixed footer ends the rows at its top edge. A following footer is painted over this band
  // afterwards, so the rows may use the height down to the area's bottom.
  const int bottom = footer_follows_ ? area.height() : area.height() - footer_height(area.width());
  if (bottom <= top) return;
  begin = std::max(begin, 0);
  end = std::min(end, c.rows());
  // The rows that fall inside the area, and nothing else.
  const int first = begin + std::max(0, y_offset) / row_h_;
  // Rounded up so that a row cut by the lower edge is still painted. With rows of 20, a scroll of
  // 30 and 100 pixels of height, rows begin + 1 to begin + 6 are painted, the first and last of
  // them in part.
  const int last = std::min(end, begin + (y_offset + bottom - top + row_h_ - 1) / row_h_);
  const int first_column = std::max(0, x_offset / column_w_);
  const int last_column =
      std::min(c.columns(), (x_offset + area.width() - left_width()) / column_w_ + 1);
  const auto row_y = [&](int r) { return top + (r - begin) * row_h_ - y_offset; };
  const auto col_x = [&](int col) { return left_width() + col * column_w_ - x_offset; };

  p.save();
  p.setClipRect(QRect(0, top, area.width(), bottom - top));
  p.setFont(font_);
  // Cells and grid.
  p.save();
  // Keeps cells scrolled to the left out of the issue, date and number columns.
  p.setClipRect(QRect(left_width(), top, area.width() - left_width(), bottom - top));
  // An omission of 0 means the value was drawn in that row; it gets a disc further down instead of
  // a tint and a number.
  if (heat_)
    for (int r = first; r < last; ++r)
      for (int col = first_column; col < last_column; ++col)
        if (const int omission = c.cell(r, col); omission != 0)
          p.fillRect(QRect(col_x(col), row_y(r), column_w_, row_h_), heat_colour(omission, col));
  p.setPen(kOmissionText);
  for (int r = first; r < last; ++r)
    for (int col = first_column; col < last_column; ++col)
      if (const int omission = c.cell(r, col); omission != 0)
        draw_centred(p, QRect(col_x(col), row_y(r), column_w_, row_h_), number_text(omission));
  p.setPen(kGrid);
  // Runs up to and including last_column, to draw the closing line at the right of the last
  // column.
  for (int col = first_column; col <= last_column; ++col)
    p.drawLine(col_x(col), top, col_x(col), bottom);
  for (int r = first; r <= last; ++r) {
    // Fives are counted from begin, not from the chart's first row: a range starting at row 7 has
    // its stronger lines above rows 12 and 17. The left columns repeat this test so that the lines
    // meet.
    p.setPen((r - begin) % 5 == 0 && r != begin ? kFifth : kGrid);
    p.drawLine(left_width(), row_y(r), area.width(), row_y(r));
  }
  p.setPen(QPen(kFifth, 2));
  for (const auto& s : c.sections)
    p.drawLine(col_x(s.first_column), top, col_x(s.first_column), bottom);

  // The lines joining the drawn values, under their discs; a row of the
  // range's edge joins its neighbour inside the range only.
  p.setRenderHint(QPainter::Antialiasing, true);
  for (std::size_t si = 0; si < c.sections.size(); ++si) {
    const auto& drawn = drawn_[si];
    if (drawn.empty()) continue;
    p.setPen(QPen(section_colour(c.sections[si].first_column), 1.5));
    // Takes in one row beyond either edge of the visible rows, so that a line to a neighbour out
    // of sight is still drawn up to the edge. With rows 10 to 19 visible in a longer range, the
    // pairs run from 9-10 to 19-20.
    for (int r = std::max(begin, first - 1); r + 1 < std::min(end, last + 1); ++r) {
      const int a = drawn[std::size_t(r)], b = drawn[std::size_t(r + 1)];
      // A row without a value in this section breaks the line instead of being bridged.
      if (a < 0 || b < 0) continue;
      p.drawLine(QPointF(col_x(a) + column_w_ / 2.0, row_y(r) + row_h_ / 2.0),
                 QPointF(col_x(b) + column_w_ / 2.0, row_y(r + 1) + row_h_ / 2.0));
    }
  }
  // The drawn values.
  p.setFont(bold_);
  for (int r = first; r < last; ++r) {
    const int y = row_y(r);
    for (int col = first_column; col < last_column; ++col) {
      if (c.cell(r, col) != 0) continue;
      const QRect cell(col_x(col), y, column_w_, row_h_);
      // On screen and in a picture a disc drawn once is copied; a printout
      // (scaled) gets it drawn as a shape.
      if (p.transform().isIdentity()) {
        p.drawImage(cell.topLeft(), disc(section_colour(col)));
      } else {
        p.setPen(Qt::NoPen);
        p.setBrush(section_colour(col));
        paint_disc(p, cell);
      }
      p.setPen(Qt::white);
      draw_centred(p, cell, captions_[std::size_t(col)]);
    }
  }
  p.setRenderHint(QPainter::Antialiasing, false);
  // Returns to the clip of the whole row band; the left columns lie outside the inner one.
  p.restore();

  // The left columns.
  p.fillRect(QRect(0, top, left_width(), bottom - top), Qt::white);
  for (int r = first; r < last; ++r) {
    const int y = row_y(r);
    const auto& d = c.draws()[std::size_t(r)];
    p.setPen(Qt::black);
    p.setFont(font_);
    draw_centred(p, QRect(0, y, issue_w_, row_h_), text(QString::number(d.issue), false));
    draw_centred(p, QRect(issue_w_, y, date_w_, row_h_), text(to_q(d.date), false));
    p.setFont(bold_);
    p.setPen(kDrawn[0]);
    // Padded to three digits, so a draw of 7 reads 007.
    draw_centred(p, QRect(issue_w_ + date_w_, y, number_w_, row_h_),
                 text(QStringLiteral("%1").arg(d.number, 3, 10, QLatin1Char('0')), true));
    // The column exists as soon as one draw has a test number; draws without one leave their cell
    // blank.
    if (test_w_ > 0 && d.has_test_number()) {
      p.setFont(font_);
      p.setPen(Qt::darkGray);
      draw_centred(p, QRect(issue_w_ + date_w_ + number_w_, y, test_w_, row_h_),
                   text(QStringLiteral("%1").arg(d.test_number, 3, 10, QLatin1Char('0')), false));
    }
    p.setPen((r - begin) % 5 == 0 && r != begin ? kFifth : kGrid);
    p.drawLine(0, y, left_width(), y);
  }
  p.setPen(QPen(kFifth, 2));
  p.drawLine(left_width(), top, left_width(), bottom);
  p.restore();
}

// The left captions span both rows; to their right, section titles stand over the values'
// captions. The left captions are drawn before the clip is set, the scrolling part within it.
void TrendPainter::paint_header(QPainter& p, QSize area, int x_offset) const {
  const history::TrendChart& c = *chart_;
  const int h = row_h_;
  p.save();
  p.fillRect(QRect(0, 0, area.width(), 2 * h), kHeaderBack);
  p.setFont(bold_);
  p.setPen(Qt::black);
  draw_centred(p, QRect(0, 0, issue_w_, 2 * h), text(QStringLiteral("期号"), true));
  draw_centred(p, QRect(issue_w_, 0, date_w_, 2 * h), text(QStringLiteral("日期"), true));
  draw_centred(p, QRect(issue_w_ + date_w_, 0, number_w_, 2 * h),
               text(QStringLiteral("开奖号"), true));
  if (test_w_ > 0)
    draw_centred(p, QRect(issue_w_ + date_w_ + number_w_, 0, test_w_, 2 * h),
                 text(QStringLiteral("试机号"), true));
  p.setClipRect(QRect(left_width(), 0, area.width() - left_width(), 2 * h));
  const auto col_x = [&](int col) { return left_width() + col * column_w_ - x_offset; };
  for (const auto& s : c.sections) {
    const QRect title(col_x(s.first_column), 0, column_w_ * int(s.tags.size()), h);
    p.setPen(Qt::black);
    draw_centred(p, title, text(to_q(s.title), true));
    p.setPen(QPen(kFifth, 2));
    p.drawLine(title.left(), 0, title.left(), 2 * h);
  }
  for (int col = 0; col < c.columns(); ++col) {
    const QRect cell(col_x(col), h, column_w_, h);
    if (cell.right() < left_width() || cell.left() > area.width()) continue;
    // marks_ may be shorter than the chart, and is empty until marks are set; columns beyond its
    // end count as unchecked.
    const bool checked = std::size_t(col) < marks_.size() && marks_[std::size_t(col)].checked;
    // Leaves the cell's top and left pixels free for the grid lines.
    if (checked) p.fillRect(cell.adjusted(1, 1, 0, 0), marks_[std::size_t(col)].background);
    p.setPen(checked ? marks_[std::size_t(col)].text : Qt::black);
    draw_centred(p, cell, captions_[std::size_t(col)]);
    p.setPen(kGrid);
    p.drawLine(cell.topLeft(), cell.bottomLeft());
  }
  // The closing lines also cross the left columns, outside the clip; the restore below brings back
  // the caller's clip.
  p.setClipping(false);
  p.setPen(kFifth);
  p.drawLine(left_width(), h, area.width(), h);
  p.drawLine(0, 2 * h - 1, area.width(), 2 * h - 1);
  p.drawLine(left_width(), 0, left_width(), 2 * h);
  p.restore();
}

// `summary` is indexed by column and needs an entry for each column of the chart. `top` may lie
// above or below the visible area, in which case nothing is painted.
void TrendPainter::paint_summary(QPainter& p, QSize area, int top, int x_offset,
                                 const std::vector<history::TrendSummary>& summary) const {
  const history::TrendChart& c = *chart_;
  if (top >= area.height() || top + summary_height() <= 0) return;
  // Each summary row needs two clips: the caller's for its name at the left, and a narrower one
  // for the scrolling figures. The caller's is kept here because it is put back at the start of
  // each row.
  const QRegion outer = p.clipRegion();
  const bool clipped = p.hasClipping();
  p.save();
  p.fillRect(QRect(0, top, area.width(), summary_height()), kSummaryBack);
  const auto col_x = [&](int col) { return left_width() + col * column_w_ - x_offset; };
  for (int k = 0; k < 5; ++k) {
    const int y = top + k * row_h_;
    if (clipped)
      p.setClipRegion(outer);
    else
      p.setClipping(false);
    p.setPen(kFifth);
    p.drawLine(0, y, area.width(), y);
    p.setFont(bold_);
    p.setPen(Qt::black);
    draw_centred(p, QRect(0, y, left_width(), row_h_),
                 text(to_q(history::kTrendSummaryNames[k]), true));
    p.setFont(font_);
    // Intersecting keeps the caller's limit, which stops a scrolled summary from painting over the
    // header. Without a caller's clip there is nothing to intersect with, so the rectangle is set
    // outright.
    p.setClipRect(QRect(left_width(), top, area.width() - left_width(), summary_height()),
                  clipped ? Qt::IntersectClip : Qt::ReplaceClip);
    for (int col = 0; col < c.columns(); ++col) {
      const QRect cell(col_x(col), y, column_w_, row_h_);
      if (cell.right() < left_width() || cell.left() > area.width()) continue;
      const int figure = history::summary_figure(summary[std::size_t(col)], k);
      // Only the fifth row is tinted, by the same scale as the cells, though here a figure of 0 is
      // coloured too.
      if (heat_ && k == 4) p.fillRect(cell.adjusted(1, 1, 0, 0), heat_colour(figure, col));
      p.setPen(Qt::black);
      draw_centred(p, cell, number_text(figure));
      p.setPen(kGrid);
      p.drawLine(cell.topLeft(), cell.bottomLeft());
    }
  }
  if (clipped)
    p.setClipRegion(outer);
  else
    p.setClipping(false);
  p.setPen(QPen(kFifth, 2));
  p.drawLine(left_width(), top, left_width(), top + summary_height());
  p.restore();
}

// The widths must cover what paint_legend() draws: a disc or swatch, its gap, the words, and 10
// pixels before the next piece. Those words are written out again there, so change both together.
std::vector<TrendPainter::LegendPiece> TrendPainter::legend_pieces() const {
  const QFontMetrics fm(font_);
  const int d = row_h_ - 6;
  std::vector<LegendPiece> pieces;
  pieces.push_back({d + 4 + fm.horizontalAdvance(QStringLiteral("开出　数字：遗漏期数")) + 10, 0});
  if (!heat_) {
    pieces.push_back({fm.horizontalAdvance(QStringLiteral("冷热颜色已关闭")) + 10, 1});
    return pieces;
  }
  pieces.push_back({fm.horizontalAdvance(QStringLiteral("冷热（遗漏比理论遗漏）：")) + 10, 1});
  for (int h = 0; h < 4; ++h)
    pieces.push_back(
        {d + 8 + fm.horizontalAdvance(to_q(history::kHeatNames[h]) + QStringLiteral(" ≤3倍")) + 10,
         2 + h});
  return pieces;
}

// Wraps exactly as paint_legend() does, and footer_height() relies on the two agreeing. At a width
// of 300, pieces of 150 and 160 take two lines, since 6 + 150 + 160 is over 300. The x > 6 test
// keeps a piece wider than the area from leaving an empty line before it.
int TrendPainter::legend_lines(int width) const {
  int lines = 1, x = 6;
  for (const LegendPiece& piece : legend_pieces()) {
    if (x > 6 && x + piece.width > width) {
      ++lines;
      x = 6;
    }
    x += piece.width;
  }
  return lines;
}

void TrendPainter::paint_legend(QPainter& p, QSize area, int top) const {
  const int lines = legend_lines(area.width());
  if (top >= area.height() || top + lines * row_h_ <= 0) return;
  p.save();
  p.fillRect(QRect(0, top, area.width(), lines * row_h_), Qt::white);
  p.setFont(font_);
  const QString heat_names[] = {QStringLiteral("热 ≤1倍"), QStringLiteral("温 ≤2倍"),
                                QStringLiteral("冷 ≤3倍"), QStringLiteral("极冷 >3倍")};
  const int d = row_h_ - 6;
  int x = 6, y = top;
  // Pieces wrap onto the next line where the area is narrow; none is cut.
  for (const LegendPiece& piece : legend_pieces()) {
    if (x > 6 && x + piece.width > area.width()) {
      x = 6;
      y += row_h_;
    }
    int at = x;
    // Captures `at` by reference, so the words land after the disc or swatch once `at` has been
    // moved past it.
    const auto words = [&](const QString& t, const QColor& colour) {
      const QStaticText& st = text(t, false);
      p.setPen(colour);
      p.drawStaticText(QPointF(at, y + (row_h_ - st.size().height()) / 2.0), st);
    };
    if (piece.kind == 0) {
      p.setRenderHint(QPainter::Antialiasing, true);
      p.setPen(Qt::NoPen);
      p.setBrush(kDrawn[0]);
      p.drawEllipse(QRectF(at, y + 3, d, d));
      p.setRenderHint(QPainter::Antialiasing, false);
      p.setBrush(Qt::NoBrush);
      at += d + 4;
      words(QStringLiteral("开出　数字：遗漏期数"), Qt::black);
    } else if (piece.kind == 1) {
      words(heat_ ? QStringLiteral("冷热（遗漏比理论遗漏）：") : QStringLiteral("冷热颜色已关闭"),
            heat_ ? QColor(Qt::black) : kOmissionText);
    } else {
      // Kinds from 2 on stand for the heat levels: kind 2 is index 0, the hottest. This needs the
      // values of history::Heat to run from 0 to 3 in the order of heat_names.
      const int h = piece.kind - 2;
      p.fillRect(QRect(at, y + 3, d + 4, d), shell::heat_colour(static_cast<history::Heat>(h)));
      p.setPen(kFifth);
      p.drawRect(QRect(at, y + 3, d + 4, d));
      at += d + 8;
      words(heat_names[h], Qt::black);
    }
    x += piece.width;
  }
  p.restore();
}

}  // namespace numsieve::shell
