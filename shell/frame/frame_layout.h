#pragma once
// The main window's frame as designed (positions in window pixels) and the
// layout that follows every change of the window size. The controls are
// found through FrameControls; a null entry is a control that does not exist
// (yet) and is skipped.

#include <QRect>
#include <QSize>

class QScrollBar;
class QTabWidget;
class QWidget;

namespace numsieve::shell {

namespace frame {
// 顶边标题 and what sits on it.
inline constexpr QRect kTitleStrip{0, 0, 800, 76};
inline constexpr int kToolButtonSize = 46;
inline constexpr int kToolButtonTop = 7;
inline constexpr int kToolButtonLefts[6] = {22, 95, 168, 241, 314, 390};
inline constexpr QRect kToolCaptions{27, 58, 468, 12};
inline constexpr QRect kTitleLine{637, 38, 378, 26};
// 控制按钮框 and its three buttons (in the box).
inline constexpr QRect kWindowButtons{635, 3, 96, 24};
inline constexpr int kWindowButtonsRightGap = 10;
// The 方案 bar along the top of the title strip, from the right of the
// toolbar to the window buttons.
inline constexpr QRect kSchemeBar{440, 4, 190, 26};
// Border strips.
inline constexpr QRect kLeftStrip{0, 76, 11, 100};
inline constexpr QRect kRightStrip{789, 75, 11, 100};
inline constexpr QRect kBottomStrip{6, 138, 800, 11};
// The 类型 and 方式 rows, the input tab and the condition frame.
inline constexpr QRect kTypeRow{14, 75, 497, 26};
inline constexpr QRect kMethodRow{14, 102, 497, 26};
inline constexpr QRect kInputTab{14, 128, 474, 68};
inline constexpr int kConditionLeft = 12;
inline constexpr int kConditionTop = 129;  // frame top at scroll position 0
inline constexpr int kConditionHeight = 1220;
inline constexpr int kBankerRowWidth = 477;  // the 胆码 row frame: width of the frame
inline constexpr int kParityRatioTop = 472;  // the 奇偶比 row within the frame
inline constexpr QRect kScrollBar{495, 131, 20, 100};
// Result pages and the result header above them.
inline constexpr QRect kResultPages{512, 154, 364, 940};
inline constexpr QRect kResultHeader{513, 77, 315, 75};
inline constexpr QSize kResolutionBox{256, 16};
inline constexpr int kResolutionBoxTop = 25;
inline constexpr int kResolutionBoxRightGap = 8;
// The smallest canvas the frame is laid out on; a smaller window scrolls it.
// 800 wide holds the panel and a result side whose radios still fit two
// lines; 500 high holds the toolbar, the type rows and a screen of conditions.
inline constexpr QSize kSmallestCanvas{800, 500};
// On a canvas lower than this, the result header (the report's
// classification radios and the resolution box) gives way on the other
// pages: their tab row starts where the header does.
inline constexpr int kHeaderGivesWayBelow = 700;
// The picture tiles of 产品展区, two rows of two, as designed.
inline constexpr QSize kTileSize{172, 118};
inline constexpr QPoint kTileAt[4] = {{4, 6}, {184, 6}, {4, 130}, {184, 130}};
// Its buttons 下载地址一/二/三 and 本地下载 (their top follows the page).
inline constexpr int kDownloadButtonLefts[4] = {3, 91, 179, 267};
inline constexpr QSize kDownloadButtonSize{84, 40};
}  // namespace frame

// Highest scroll position: the frame's height below the top of the 奇偶比 row,
// plus 60 (808 for the frame as designed).
// The last scroll position for a view whose bottom edge is at `view_bottom`
// (window pixels; the top of the bottom strip): the frame's last row then
// ends at the bottom of the view, and the panel never scrolls into empty
// space. 0 when the whole frame fits.
constexpr int scroll_maximum(int view_bottom) {
  const int shown = view_bottom - frame::kConditionTop;
  return frame::kConditionHeight > shown ? frame::kConditionHeight - shown : 0;
}

// Top of the condition frame for a scroll position.
constexpr int condition_top_for(int position) { return frame::kConditionTop - position; }

// Whole wheel notches in a raw wheel delta (120 per notch, truncated toward
// zero; positive when the wheel turns away from the user).
constexpr int wheel_notches(int raw_delta) { return raw_delta / 120; }

// Wheel deltas smaller than a notch (touchpads, free-spinning wheels) add
// up: what is left of each event is kept for the next one.
struct WheelRemainder {
  int pending = 0;
  // The whole notches of `raw_delta` plus what was left before.
  int take(int raw_delta) {
    pending += raw_delta;
    const int notches = wheel_notches(pending);
    pending -= notches * 120;
    return notches;
  }
};

struct FrameControls {
  QWidget* title_strip = nullptr;
  QWidget* left_strip = nullptr;
  QWidget* right_strip = nullptr;
  QWidget* bottom_strip = nullptr;
  QScrollBar* scroll_bar = nullptr;
  QWidget* condition_frame = nullptr;
  QWidget* gold_panel = nullptr;
  QTabWidget* result_pages = nullptr;
  int result_pages_top = frame::kResultPages.y();  // the header's top while it gives way
  QWidget* result_box = nullptr;                   // on the first result page
  QWidget* busy_picture = nullptr;                 // covers the result box during a run
  QWidget* busy_strip = nullptr;                   // along the result box's bottom
  QWidget* result_header = nullptr;
  QWidget* window_buttons = nullptr;
  QWidget* scheme_bar = nullptr;      // optional
  QWidget* resolution_box = nullptr;  // in the result header
  // A strip along the bottom of the panel (CoveredStrip) while it shows: the
  // rows scroll far enough that the last one ends above it.
  int panel_bottom_reserve = 0;
  // 今日信息 (all optional until that page is filled).
  QTabWidget* recommendation_tab = nullptr;
  QWidget* notice_label = nullptr;
  QWidget* announcement_boxes[2] = {nullptr, nullptr};
  QWidget* recommendation_boxes[2] = {nullptr, nullptr};
  QWidget* recommendation_dates[2] = {nullptr, nullptr};
  // 产品展区 (all optional until that page is filled).
  QWidget* progress_bar = nullptr;
  QWidget* progress_label = nullptr;
  QWidget* cancel_button = nullptr;
  QWidget* download_buttons[4] = {nullptr, nullptr, nullptr, nullptr};
  QWidget* product_list = nullptr;
  QWidget* product_tiles[4] = {nullptr, nullptr, nullptr, nullptr};  // the picture tiles
  QWidget* program_update_row = nullptr;  // this program's update, while it is offered
};

// Moves and resizes the frame's controls for a window of `size`, in the
// fixed order of the design (the width of the result pages feeds the result
// box, the result box feeds the header, and so on).
void layout_main_window(const FrameControls& c, QSize size);

}  // namespace numsieve::shell
