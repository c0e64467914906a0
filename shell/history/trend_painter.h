#pragma once
// Paints a trend chart (history/trend.h) for the 走势图 page, its PNG export
// and its printout: one code for all three, so what is printed is what the
// page shows.
//
// The picture, top to bottom (a title line first in the PNG and the
// printout: the lottery, the chart and the rows): two header rows (the sections' names, the
// values' captions; a value checked in the panel shows the panel's check
// colours), one row per draw (期号, 日期, 开奖号 at the left; a drawn value
// as a filled disc with its caption, any other cell its 遗漏, tinted by
// 冷热 when that is on; a line joins the drawn values of a section of one
// value a draw from row to row), the five summary rows and a legend line.
// The header, the left columns, the summary and the legend stay put; the
// rows scroll under them, and only the rows inside the area are painted.

#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QSize>
#include <QStaticText>
#include <QString>
#include <utility>
#include <vector>

#include "history/trend.h"

class QPainter;

namespace numsieve::shell {

class TrendPainter {
 public:
  // The chart must outlive the painter.
  TrendPainter(const history::TrendChart& chart, const QFont& font);

  const history::TrendChart& chart() const { return *chart_; }
  const QFont& font() const { return font_; }

  // 冷热 colours on the 遗漏 cells and the 当前遗漏 row (on at first).
  void set_heat(bool on) { heat_ = on; }
  bool heat() const { return heat_; }

  // How the header shows a value checked in the panel, by column.
  struct HeaderMark {
    bool checked = false;
    QColor background, text;
  };
  void set_header_marks(std::vector<HeaderMark> marks) { marks_ = std::move(marks); }

  // Sizes in pixels of the painter's font.
  static int row_height_for(const QFont& font);
  int row_height() const { return row_h_; }
  int header_height() const { return 2 * row_h_; }
  int summary_height() const { return 5 * row_h_; }
  // The summary and the legend's lines: as many as the legend needs at
  // `width` (the chart's own width when none is given).
  int footer_height(int width) const { return summary_height() + legend_lines(width) * row_h_; }
  int footer_height() const { return footer_height(full_width()); }
  int legend_lines(int width) const;
  int left_width() const { return issue_w_ + date_w_ + number_w_ + test_w_; }
  int column_width() const { return column_w_; }
  int data_width() const { return column_w_ * chart_->columns(); }
  int full_width() const { return left_width() + data_width(); }
  int title_height() const { return row_h_ + 6; }
  // The picture (PNG, printed page) of `rows` rows: its title line, the
  // header and the footer; as wide as the chart, or as `title` where that
  // is wider.
  QSize size_for_rows(int rows, const QString& title = {}) const;
  int title_width(const QString& title) const;

  // The column under x, counted in the data area (0 = its left edge after
  // scrolling back), or -1.
  int column_at(int data_x) const;

  // Where the summary starts in an area: at the area's bottom (the summary
  // stays put), or, once set_footer_follows_rows is on, right below the
  // last of `rows` rows scrolled by `y_offset` (the summary scrolls with
  // them: a short view keeps its height for the draws).
  void set_footer_follows_rows(bool on) { footer_follows_ = on; }
  bool footer_follows_rows() const { return footer_follows_; }
  int footer_top(QSize area, int rows, int y_offset) const;

  // What a point of an area painted by paint() is over.
  enum class Part { none, header, row, summary, legend, left };
  Part part_at(QSize area, int y, int x, int rows = 0, int y_offset = 0) const;

  // Paints into the area (0, 0, size): the rows [begin, end) of the chart,
  // scrolled by `y_offset` pixels from row `begin`'s top and `x_offset`
  // pixels to the left in the data columns. Rows outside the area are not
  // touched.
  void paint(QPainter& p, QSize area, int begin, int end, int y_offset, int x_offset) const;
  // The picture of the rows [begin, end) into (0, 0, area): `title` on the
  // first line, and the summary rows showing `summary` (the figures of
  // those rows, history::trend_summary) instead of the chart's own.
  void paint_picture(QPainter& p, QSize area, int begin, int end, const QString& title,
                     const std::vector<history::TrendSummary>& summary) const;

 private:
  void paint_rows(QPainter& p, QSize area, int begin, int end, int y_offset, int x_offset) const;
  void paint_header(QPainter& p, QSize area, int x_offset) const;
  void paint_chart(QPainter& p, QSize area, int begin, int end, int y_offset, int x_offset,
                   const std::vector<history::TrendSummary>& summary) const;
  void paint_summary(QPainter& p, QSize area, int top, int x_offset,
                     const std::vector<history::TrendSummary>& summary) const;
  void paint_legend(QPainter& p, QSize area, int top) const;
  // The legend's pieces and their widths, in order.
  struct LegendPiece {
    int width;
    int kind;  // 0 the disc and its words, 1 the heading of 冷热, 2.. a heat swatch
  };
  std::vector<LegendPiece> legend_pieces() const;
  QColor heat_colour(int omission, int column) const;
  // Texts laid out once: a frame draws many of the same numbers and
  // captions, and laying out a text costs far more than drawing it.
  const QStaticText& number_text(int value) const;
  // Any other text (issue numbers, dates, names, the legend), kept once drawn.
  const QStaticText& text(const QString& s, bool bold) const;
  static void draw_centred(QPainter& p, const QRect& cell, const QStaticText& text);
  // The disc of a drawn value in a cell, and the same drawn once as a picture.
  void paint_disc(QPainter& p, const QRect& cell) const;
  const QImage& disc(const QColor& colour) const;
  QColor section_colour(int column) const;

  const history::TrendChart* chart_;
  QFont font_;
  QFont bold_;
  int row_h_ = 20;
  int issue_w_ = 70, date_w_ = 84, number_w_ = 48, column_w_ = 24;
  int test_w_ = 0;  // the 试机号 column: 0 when no draw of the chart has one
  bool heat_ = true;
  bool footer_follows_ = false;
  std::vector<HeaderMark> marks_;
  // By section, then row: the column of the one value the draw shows in
  // that section, or -1 (sections of one value a draw only).
  std::vector<std::vector<int>> drawn_;
  std::vector<double> theoretical_;           // by column: the 理论遗漏 冷热 compares with
  std::vector<QStaticText> captions_;         // by column, in the bold font
  mutable std::vector<QStaticText> numbers_;  // by value, in the plain font, made when first drawn
  mutable QHash<QString, QStaticText> texts_[2];          // plain, bold; emptied when large
  mutable std::vector<std::pair<QColor, QImage>> discs_;  // by colour
};

// The colours of 冷热, hot to cold.
QColor heat_colour(history::Heat heat);

}  // namespace numsieve::shell
