// DailyUpdater: owns DailyInfo and the stored daily file (daynews.dat), shows
// it through a DailyView, and fetches the day's file from the vendor's server
// on a worker thread while the stored one is out of date.
//
// Wiring by the window side:
//   - main window created:        load_in_background() (latest_version, then
//                                 DailyInfo and the page, on the worker: no
//                                 stored file is read on the window thread);
//                                 start 视频时钟 at 5000 ms
//   - every tick of 视频时钟:      on_video_clock_tick()
//   - program ending:             stop(bound) (the destructor does it too)
// The object must outlive the ticks; its destructor stops a running check
// (a fetch is abandoned within about 100 ms, a read of the daily file at its
// next step) and waits for it.
//
// The day's file is stored only when its signature ("<name>.sig" beside it,
// signature.h) verifies with update_public_key and it reads as a daily file
// within the read's bounds (daily_file.h). A stored file that is refused as
// foreign (another layout, too large, too slow) is set aside as
// "daynews.dat.refused-YYYYMMDD" and the day's file fetched. Each refusal is
// said once on the page (under 本地提示), never in a box.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "online/daily_date.h"
#include "online/daily_info.h"
#include "online/daily_view.h"
#include "online/fetch.h"
#include "online/settings.h"

namespace numsieve::online {

inline constexpr int kVideoClockFirstPeriodMs = 5000;
inline constexpr int kVideoClockRetryPeriodMs = 1200000;
inline constexpr const char* kNotPublishedMarker = "系统找不到指定的文件";
inline constexpr const char* kUpdatedText = "《今日信息》推荐已更新，请及时查看。";
inline constexpr const char* kUpdatedTitle = "友情提示";

struct DailyUpdaterConfig {
  std::filesystem::path stored_file;  // <program folder>/daynews.dat
  std::string vendor_host;            // host[:port]
  std::string password;               // daily_file_password; never shown
  std::string public_key_hex;         // update_public_key: what the day's file is signed with
};

inline constexpr const char* kStoredDailyFileName = "daynews.dat";

// The configuration from the settings, with the stored file in `program_folder`.
DailyUpdaterConfig daily_updater_config(const Settings& settings,
                                        const std::filesystem::path& program_folder);

// Address of the day's file: "http://<host>/qmtdata/<m>-<d>daynews.jpg".
std::string daily_file_url(const std::string& vendor_host, const Date& today);

// True when the text before the first zero byte holds the server's
// not-found phrase, in UTF-8 or in GBK.
bool is_not_published_page(const std::string& body);

class DailyUpdater {
 public:
  DailyUpdater(DailyUpdaterConfig config, DailyView& view, Fetcher fetcher = default_fetcher(),
               TodayFn today = local_today);
  ~DailyUpdater();
  DailyUpdater(const DailyUpdater&) = delete;
  DailyUpdater& operator=(const DailyUpdater&) = delete;

  // latest_version = 新版本号 of the stored file; unchanged when it cannot be read.
  void read_latest_version();
  // Reads the stored file into DailyInfo and refreshes the page and captions.
  void load_daily_info();
  // read_latest_version() and load_daily_info() on the worker, then
  // `loaded` there (a tick meanwhile starts nothing; the next one checks).
  void load_in_background(std::function<void()> loaded = {});
  // What the page last said about a refused file ("" when nothing was refused).
  std::string refusal() const;
  // Starts check_daily_update() on a worker unless one is still running.
  void on_video_clock_tick();
  // Fetches and stores the day's file when the stored one is stale (blocking).
  void check_daily_update();

  DailyInfo info() const;
  bool updated_this_run() const { return updated_this_run_.load(); }
  bool pl3_stale() const { return pl3_stale_.load(); }
  // Waits for a worker started by on_video_clock_tick() (for tests and exit).
  void wait_for_check();
  // Work that follows every daily check on the same worker, whether or not
  // the check fetched anything (the published draw lists, the
  // recommendations kept); it gets the stop flag of the program's end. With
  // `keep_ticking` the timer goes on at its period once the day's file is
  // here (the lists change every day); without, it stops then. Set before
  // the first tick.
  void set_after_check(std::function<void(const std::atomic<bool>& stop)> work,
                       bool keep_ticking = true) {
    after_check_ = std::move(work);
    keep_ticking_ = keep_ticking;
  }

  // For the program's end: no new check starts, a running fetch is told to
  // stop and the view is not touched again. Waits at most `bound` for the
  // worker; true when it has ended (and is joined) by then.
  bool stop(std::chrono::milliseconds bound);

 private:
  void run_check();
  void run_after_check();
  void check_finished();
  // Stores `body` when it reads as a daily file; the refusal otherwise.
  Result<Done> store_if_daily_file(const std::string& body);
  // Says `why` on the page (once: nothing is shown again while it stays the same).
  void tell_refusal(const std::string& why);
  DailyReadLimits read_limits() const;

  DailyUpdaterConfig config_;
  DailyView& view_;
  Fetcher fetcher_;
  TodayFn today_;
  std::function<void(const std::atomic<bool>& stop)> after_check_;

  mutable std::mutex info_mutex_;  // DailyInfo is read and written from both threads
  DailyInfo info_;
  bool keep_ticking_ = false;
  bool have_information_ = false;  // a daily file has been read in this run (under info_mutex_)
  std::string refusal_;            // the page's words on the last refusal (under info_mutex_)
  std::atomic<bool> updated_this_run_{false};
  std::atomic<bool> pl3_stale_{false};
  std::atomic<bool> check_running_{false};
  std::atomic<bool> stopping_{false};
  std::mutex done_mutex_;
  std::condition_variable done_cv_;
  std::mutex worker_mutex_;
  std::thread worker_;
};

}  // namespace numsieve::online
