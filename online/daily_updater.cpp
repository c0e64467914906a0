#include "online/daily_updater.h"

#include <fstream>
#include <system_error>
#include <vector>

#include "common/atomic_file.h"
#include "common/gbk.h"
#include "online/daily_file.h"
#include "online/size_limits.h"

namespace numsieve::online {

DailyUpdaterConfig daily_updater_config(const Settings& settings,
                                        const std::filesystem::path& program_folder) {
  return {program_folder / kStoredDailyFileName, settings.get(SettingKey::vendor_host),
          settings.get(SettingKey::daily_file_password)};
}

std::string daily_file_url(const std::string& vendor_host, const Date& today) {
  return "http://" + vendor_host + "/qmtdata/" + daily_file_name(today);
}

bool is_not_published_page(const std::string& body) {
  static const std::string utf8 = kNotPublishedMarker;
  static const std::string gbk = utf8_to_gbk(utf8).value_or(utf8);
  const std::string_view text(body.data(),
                              body.find('\0') == std::string::npos ? body.size() : body.find('\0'));
  return text.find(utf8) != std::string_view::npos || text.find(gbk) != std::string_view::npos;
}

DailyUpdater::DailyUpdater(DailyUpdaterConfig config, DailyView& view, Fetcher fetcher,
                           TodayFn today)
    : config_(std::move(config)),
      view_(view),
      fetcher_(std::move(fetcher)),
      today_(std::move(today)) {}

DailyUpdater::~DailyUpdater() {
  // The fetch honours the stop flag within about 100 ms, so this join is short.
  stop(std::chrono::milliseconds(0));
  wait_for_check();
}

bool DailyUpdater::stop(std::chrono::milliseconds bound) {
  stopping_ = true;
  std::unique_lock lock(done_mutex_);
  const bool finished = done_cv_.wait_for(lock, bound, [this] { return !check_running_.load(); });
  lock.unlock();
  if (finished) wait_for_check();
  return finished;
}

void DailyUpdater::check_finished() {
  {
    std::lock_guard lock(done_mutex_);
    check_running_ = false;
  }
  done_cv_.notify_all();
}

void DailyUpdater::read_latest_version() {
  const Result<DailyRecord> read = read_daily_file(config_.stored_file, config_.password);
  if (!read.ok()) return;
  const DailyRecord& record = read.value();
  const auto it = record.find(daily_fields::kLatestVersion);
  std::lock_guard lock(info_mutex_);
  info_.latest_version = it == record.end() ? std::string() : checked_latest_version(it->second);
}

void DailyUpdater::load_daily_info() {
  const Date today = today_();
  DailyTexts texts;
  std::vector<DownloadCaption> captions;
  {
    std::lock_guard lock(info_mutex_);
    // An unreadable file (missing, cut short, damaged, empty, not ours)
    // leaves DailyInfo as it was and counts as out of date: the next tick
    // fetches the day's file, so one bad file never stops the information.
    if (const Result<DailyRecord> read = read_daily_file(config_.stored_file, config_.password);
        read.ok()) {
      const ApplyResult applied = apply_daily_record(read.value(), today, info_);
      pl3_stale_ = applied.pl3_stale;
      captions = applied.captions;
      have_information_ = true;
    } else {
      pl3_stale_ = true;
    }
    info_.local_notice =
        local_notice_with(info_.latest_version, have_information_, !config_.password.empty());
    texts = daily_texts(info_);
  }
  for (const auto& c : captions) view_.set_download_caption(c.tag, c.caption);
  view_.set_daily_texts(texts);
}

void DailyUpdater::on_video_clock_tick() {
  if (stopping_) return;
  if (check_running_.exchange(true)) return;  // the earlier check is still running
  std::lock_guard lock(worker_mutex_);
  if (worker_.joinable()) worker_.join();  // finished: check_running_ was clear
  try {
    worker_ = std::thread([this] {
      run_check();
      run_after_check();
      check_finished();
    });
  } catch (const std::system_error&) {
    // No thread to be had right now: this tick does nothing, the next one
    // tries again (and nothing is thrown into the timer's handler).
    check_finished();
  }
}

void DailyUpdater::check_daily_update() {
  if (check_running_.exchange(true)) return;
  run_check();
  run_after_check();
  check_finished();
}

void DailyUpdater::run_after_check() {
  if (!after_check_ || stopping_) return;
  try {
    after_check_(stopping_);
  } catch (...) {
    // Nothing may leave the worker; the next check tries again.
  }
}

void DailyUpdater::run_check() {
  if (stopping_) return;
  view_.set_video_clock_period(kVideoClockRetryPeriodMs);
  // Without a configured password no daily file can be read, so none is fetched.
  if (updated_this_run_ || !pl3_stale_ || config_.password.empty()) return;
  const Result<std::string> fetched =
      fetcher_(daily_file_url(config_.vendor_host, today_()), kDailyFileMaxBytes, stopping_);
  if (stopping_) return;  // the program is ending: the window is no longer there to tell
  // Not yet published, nothing fetched, or not a daily file: keep the stored
  // file; the next tick tries again.
  if (!fetched.ok() || fetched->empty() || is_not_published_page(*fetched)) return;
  if (!store_if_daily_file(*fetched)) return;
  updated_this_run_ = true;
  load_daily_info();
  view_.show_information(kUpdatedText, kUpdatedTitle);
  view_.set_video_clock_period(0);
}

bool DailyUpdater::store_if_daily_file(const std::string& body) {
  // Written beside the stored file and renamed over it only once it opens
  // as a daily file with our key, so the stored file is never half-written.
  AtomicWriteOptions options;
  options.check = [this](const std::filesystem::path& temp) -> Result<Done> {
    if (auto read = read_daily_file(temp, config_.password); !read) return read.error();
    return Done{};
  };
  return write_file_atomically(config_.stored_file, body, options).ok();
}

DailyInfo DailyUpdater::info() const {
  std::lock_guard lock(info_mutex_);
  return info_;
}

void DailyUpdater::wait_for_check() {
  std::lock_guard lock(worker_mutex_);
  if (worker_.joinable()) worker_.join();
}

}  // namespace numsieve::online
