// DailyView: what today's information needs of the window side. The Qt half
// implements it on the main window; tests implement it with a recorder.
//
// Threading: the calls may come from the worker thread of the daily check
// (set_daily_texts, set_download_caption, show_information,
// set_video_clock_period all do), so an implementation must hand them to
// the window thread itself (for example with a queued invocation) and must
// not block the caller on a modal box.
#pragma once

#include <string>

#include "online/daily_info.h"

namespace numsieve::online {

class DailyView {
 public:
  virtual ~DailyView() = default;

  // Fills 公告框, 福彩日期, 福彩推荐框, 公告框1, 体彩日期 and 体彩推荐框, in
  // that order, with the six texts (UTF-8, CR LF line breaks).
  virtual void set_daily_texts(const DailyTexts& texts) = 0;
  // Captions the button with `tag` (6001-6003) on the main window.
  virtual void set_download_caption(int tag, const std::string& caption) = 0;
  // Sets the period of the invisible timer 视频时钟 in ms; 0 stops it. Its
  // ticks are to call DailyUpdater::on_video_clock_tick().
  virtual void set_video_clock_period(int period_ms) = 0;
  // An information box with an OK button.
  virtual void show_information(const std::string& text, const std::string& title) = 0;
};

}  // namespace numsieve::online
