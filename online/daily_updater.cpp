#include "online/daily_updater.h"

#include <fstream>
#include <system_error>
#include <vector>

#include "online/daily_file.h"
#include "common/gbk.h"

namespace numsieve::online {

DailyUpdaterConfig daily_updater_config(const Settings& settings, const std::filesystem::path& program_folder) {
  return {program_folder / kStoredDailyFileName, settings.get(SettingKey::vendor_host),
          settings.get(SettingKey::daily_file_password)};
}

std::string daily_file_url(const std::string& vendor_host, const Date& today) {
  return "http://" + vendor_host + "/qmtdata/" + daily_file_name(today);
}

bool is_not_published_page(const std::string& body) {
  static const std::string utf8 = kNotPublishedMarker;
  static const std::string gbk = utf8_to_gbk(utf8).value_or(utf8);
  const std::string_view text(body.data(), body.find('\0') == std::string::npos ? body.size() : body.find('\0'));
  return text.find(utf8) != std::string_view::npos || text.find(gbk) != std::string_view::npos;
}

DailyUpdater::DailyUpdater(DailyUpdaterConfig config, DailyView& view, Fetcher fetcher, TodayFn today)
    : config_(std::move(config)), view_(view), fetcher_(std::move(fetcher)), today_(std::move(today)) {}

DailyUpdater::~DailyUpdater() { wait_for_check(); }

void DailyUpdater::read_latest_version() {
  DailyRecord record;
  if (!read_daily_file(config_.stored_file, config_.password, record).ok()) return;
  const auto it = record.find(daily_fields::kLatestVersion);
  std::lock_guard lock(info_mutex_);
  info_.latest_version = it == record.end() ? std::string() : it->second;
}

void DailyUpdater::load_daily_info() {
  const Date today = today_();
  DailyTexts texts;
  std::vector<DownloadCaption> captions;
  {
    std::lock_guard lock(info_mutex_);
    info_.local_notice = local_notice_for(info_.latest_version);
    DailyRecord record;
    // An unreadable file leaves DailyInfo and the stale flag as they were.
    if (read_daily_file(config_.stored_file, config_.password, record).ok()) {
      const ApplyResult applied = apply_daily_record(record, today, info_);
      pl3_stale_ = applied.pl3_stale;
      captions = applied.captions;
    }
    texts = daily_texts(info_);
  }
  for (const auto& c : captions) view_.set_download_caption(c.tag, c.caption);
  view_.set_daily_texts(texts);
}

void DailyUpdater::on_video_clock_tick() {
  if (check_running_.exchange(true)) return;  // the earlier check is still running
  std::lock_guard lock(worker_mutex_);
  if (worker_.joinable()) worker_.join();  // finished: check_running_ was clear
  try {
    worker_ = std::thread([this] {
      run_check();
      check_running_ = false;
    });
  } catch (const std::system_error&) {
    // No thread to be had right now: this tick does nothing, the next one
    // tries again (and nothing is thrown into the timer's handler).
    check_running_ = false;
  }
}

void DailyUpdater::check_daily_update() {
  if (check_running_.exchange(true)) return;
  run_check();
  check_running_ = false;
}

void DailyUpdater::run_check() {
  view_.set_video_clock_period(kVideoClockRetryPeriodMs);
  if (updated_this_run_ || !pl3_stale_) return;
  const std::string body = fetcher_(daily_file_url(config_.vendor_host, today_()));
  // Not yet published, nothing fetched, or not a daily file: keep the stored
  // file; the next tick tries again.
  if (body.empty() || is_not_published_page(body)) return;
  if (!store_if_daily_file(body)) return;
  updated_this_run_ = true;
  load_daily_info();
  view_.show_information(kUpdatedText, kUpdatedTitle);
  view_.set_video_clock_period(0);
}

bool DailyUpdater::store_if_daily_file(const std::string& body) {
  // Written beside the stored file and renamed over it only once it opens
  // as a daily file with our key, so the stored file is never half-written.
  const std::filesystem::path temp = config_.stored_file.string() + ".download";
  std::error_code ec;
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out.write(body.data(), static_cast<std::streamsize>(body.size())) || !out.flush()) {
      out.close();
      std::filesystem::remove(temp, ec);
      return false;
    }
  }
  DailyRecord record;
  if (!read_daily_file(temp, config_.password, record).ok()) {
    std::filesystem::remove(temp, ec);
    return false;
  }
  std::filesystem::rename(temp, config_.stored_file, ec);
  if (ec) {
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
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
