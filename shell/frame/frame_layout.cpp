#include "shell/frame/frame_layout.h"

#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>
#include <algorithm>

namespace numsieve::shell {
namespace {

void set_width(QWidget* w, int width) {
  if (w) w->resize(std::max(width, 0), w->height());
}
void set_height(QWidget* w, int height) {
  if (w) w->resize(w->width(), std::max(height, 0));
}

// How far below the top of `ancestor` the content of `w`'s parent starts
// (a page of a tab control starts below its tab row).
int parent_offset(const QWidget* w, const QWidget* ancestor) {
  const QWidget* parent = w ? w->parentWidget() : nullptr;
  if (!parent || !ancestor || parent == ancestor || !ancestor->isAncestorOf(parent)) return 0;
  return parent->mapTo(ancestor, QPoint()).y();
}

void layout_info_page(const FrameControls& c, int pages_width, int pages_height) {
  QTabWidget* tab = c.recommendation_tab;
  if (!tab) return;
  const int tab_width = std::max(pages_width - 3, 0);
  // The red notice takes the lines its text needs at this width, and the
  // tabs start right below it (no empty band when it wraps into fewer lines).
  if (QWidget* notice = c.notice_label) {
    notice->resize(std::max(tab_width - 3, 0), notice->height());
    const int needed = notice->heightForWidth(notice->width());
    if (needed > 0) notice->resize(notice->width(), needed);
    tab->move(tab->x(), notice->y() + notice->height() + 4);
  }
  // The page's own height: the result pages less their tab row.
  const int page_height = pages_height - parent_offset(tab, c.result_pages);
  tab->resize(tab_width, std::max(page_height - tab->y() - 3, 0));
  // 9 pixels below the tab row of the recommendation tab.
  const int below_tabs = tab->tabBar()->height() + 9;
  for (QWidget* box : c.announcement_boxes) {
    if (!box) continue;
    box->move(box->x(), std::max(below_tabs - parent_offset(box, tab), 0));
    set_width(box, tab->width() - box->x() - 7);
  }
  for (int i = 0; i < 2; ++i) {
    QWidget* box = c.recommendation_boxes[i];
    if (!box) continue;
    const int inner_height = tab->height() - parent_offset(box, tab);
    box->resize(std::max(tab->width() - box->x() - 7, 0), std::max(inner_height - box->y() - 7, 0));
    set_width(c.recommendation_dates[i], box->width());
  }
}

// The showcase keeps its picture tiles at the top. Below them come the entry
// of this program's update (while it is offered), the product list, the
// address buttons, the progress line and the bar: at the
// page's bottom as designed while there is room, else right below the tiles
// and the list. On a page too short for all of it the tiles are drawn
// smaller (down to half their size), so that nothing covers anything.
void layout_showcase_page(const FrameControls& c, int pages_width, int pages_height) {
  QWidget* bar = c.progress_bar;
  if (!bar) return;
  const int gap = 6;
  // The page inside the tab control's frame.
  const int page_width = std::max(pages_width - 4, 0);
  const int page_height = pages_height - parent_offset(bar, c.result_pages);
  // The four buttons on one row as designed, or two rows of two when the
  // page is narrower than the row.
  int button_height = 0;
  for (QWidget* b : c.download_buttons)
    if (b) button_height = std::max(button_height, b->height());
  const int row_right = frame::kDownloadButtonLefts[3] + frame::kDownloadButtonSize.width() + 3;
  const bool two_rows = page_width < row_right;
  const int buttons_height = two_rows ? 2 * button_height + gap : button_height;
  QWidget* label = c.progress_label;
  const int label_height = label ? label->height() : 0;
  QWidget* update_row =
      c.program_update_row && !c.program_update_row->isHidden() ? c.program_update_row : nullptr;
  const int below_tiles = gap + (update_row ? update_row->height() + gap : 0) +
                          (c.product_list ? c.product_list->height() + gap : 0) + buttons_height +
                          gap + (label ? label_height + 4 : 0) + bar->height() + gap;
  const int tiles_top = frame::kTileAt[0].y();
  const int tiles_height = frame::kTileAt[2].y() + frame::kTileSize.height() - tiles_top;
  // Smaller on a page too short or too narrow for them as designed.
  const int tiles_width = frame::kTileAt[3].x() + frame::kTileSize.width() + frame::kTileAt[0].x();
  const double scale =
      std::clamp(std::min(double(page_height - below_tiles - tiles_top) / tiles_height,
                          double(page_width) / tiles_width),
                 0.5, 1.0);
  int tiles_bottom = 0;
  for (int i = 0; i < 4; ++i) {
    QWidget* tile = c.product_tiles[i];
    if (!tile) continue;
    const QPoint at = frame::kTileAt[i];
    tile->setGeometry(
        int(at.x() * scale + 0.5), tiles_top + int((at.y() - tiles_top) * scale + 0.5),
        int(frame::kTileSize.width() * scale + 0.5), int(frame::kTileSize.height() * scale + 0.5));
    tiles_bottom = std::max(tiles_bottom, tile->geometry().bottom() + 1);
  }
  int free_top = tiles_bottom + gap;
  if (update_row) {
    update_row->setGeometry(1, free_top, std::max(page_width - 6, 0), update_row->height());
    free_top += update_row->height() + gap;
  }
  if (c.product_list) {
    c.product_list->move(1, free_top);
    free_top += c.product_list->height() + gap;
  }
  // As designed: the bar at the bottom, the line above it, the buttons above.
  int bar_top = page_height - bar->height() - gap;
  int label_top = bar_top - (label ? label_height + 4 : 0);
  int buttons_top = label_top - buttons_height - gap;
  if (buttons_top < free_top) {  // too short: stack them below the list
    buttons_top = free_top;
    label_top = buttons_top + buttons_height + gap;
    bar_top = label_top + (label ? label_height + 4 : 0);
  }
  bar->setGeometry(bar->x(), bar_top, std::max(pages_width - 134, 0), bar->height());
  if (label) label->setGeometry(bar->x(), label_top, std::max(page_width - 6, 0), label_height);
  if (c.cancel_button) c.cancel_button->move(bar->width() + 28, label_top + label_height - 10);
  for (int i = 0; i < 4; ++i) {
    QWidget* b = c.download_buttons[i];
    if (!b) continue;
    if (two_rows)
      b->move(frame::kDownloadButtonLefts[i % 2], buttons_top + (i / 2) * (button_height + gap));
    else
      b->move(frame::kDownloadButtonLefts[i], buttons_top);
  }
}

}  // namespace

void layout_main_window(const FrameControls& c, QSize size) {
  const int w = size.width();
  const int h = size.height();
  // 1. title strip
  set_width(c.title_strip, w);
  // 2. side strips reach the bottom
  if (c.right_strip) set_height(c.right_strip, h - c.right_strip->y());
  if (c.left_strip) set_height(c.left_strip, h - c.left_strip->y());
  // 3. bottom strip
  int bottom_top = h - frame::kBottomStrip.height();
  int bottom_height = frame::kBottomStrip.height();
  if (c.bottom_strip) {
    bottom_height = c.bottom_strip->height();
    bottom_top = h - bottom_height;
    c.bottom_strip->setGeometry(c.bottom_strip->x(), bottom_top, std::max(w - 13, 0),
                                bottom_height);
  }
  // 4. right strip
  int right_left = w - frame::kRightStrip.width();
  if (c.right_strip) {
    right_left = w - c.right_strip->width();
    c.right_strip->move(right_left, c.right_strip->y());
  }
  // 5. scroll bar
  if (c.scroll_bar) {
    set_height(c.scroll_bar, bottom_top - c.scroll_bar->y());
    c.scroll_bar->setMaximum(scroll_maximum(bottom_top - c.panel_bottom_reserve));
  }
  // 6. condition frame and 金选 panel
  set_width(c.condition_frame, frame::kBankerRowWidth);
  set_width(c.gold_panel, frame::kBankerRowWidth);
  // 7. result pages
  int pages_width = 0;
  int pages_height = 0;
  if (c.result_pages) {
    c.result_pages->move(c.result_pages->x(), c.result_pages_top);
    pages_height = std::max(h - c.result_pages->y() - bottom_height - 5, 0);
    pages_width = std::max(right_left - c.result_pages->x() - 3, 0);
    c.result_pages->resize(pages_width, pages_height);
  }
  // 8. result box, busy pictures, result header
  if (c.result_box) {
    QWidget* box = c.result_box;
    // The box's top as the tab control sees it (below its tab row).
    const int top = c.result_pages ? box->mapTo(c.result_pages, QPoint()).y() : box->y();
    box->resize(std::max(pages_width - 3, 0), std::max(pages_height - top, 0));
    if (c.busy_picture) c.busy_picture->setGeometry(box->geometry());
    if (c.busy_strip)
      c.busy_strip->setGeometry(box->x(), box->y() + box->height() - c.busy_strip->height(),
                                box->width(), c.busy_strip->height());
    set_width(c.result_header, box->width());
  }
  // 9. window buttons
  if (c.window_buttons)
    c.window_buttons->move(w - c.window_buttons->width() - frame::kWindowButtonsRightGap,
                           c.window_buttons->y());
  // The 方案 bar reaches from its left end to the window buttons.
  if (c.scheme_bar && c.window_buttons)
    c.scheme_bar->resize(std::max(c.window_buttons->x() - 6 - c.scheme_bar->x(), 0),
                         c.scheme_bar->height());
  // 10. 今日信息
  layout_info_page(c, pages_width, pages_height);
  // 11. the resolution check box: placed by the result header with its
  // radios, so that neither covers the other at any width.
  // 12. 产品展区
  layout_showcase_page(c, pages_width, pages_height);
}

}  // namespace numsieve::shell
