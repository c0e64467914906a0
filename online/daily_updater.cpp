#include "online/daily_updater.h"

#include <fstream>
#include <system_error>
#include <vector>

#include "common/atomic_file.h"
#include "common/gbk.h"
#include "online/daily_file.h"
#include "online/signature.h"
#include "online/size_limits.h"

namespace numsieve::online {

DailyUpdaterConfig daily_updater_config(const Settings& settings,
                                        const std::filesystem::path& program_folder) {
  return {program_folder / kStoredDailyFileName, settings.get(SettingKey::vendor_host),
          settings.get(SettingKey::daily_file_password),
          settings.get(SettingKey::update_public_key)};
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

DailyReadLimits DailyUpdater::read_limits() const {
  DailyReadLimits limits;
  limits.stop = &stopping_;
  return limits;
}

void DailyUpdater::read_latest_version() {
  const Result<DailyRecord> read =
      read_daily_file(config_.stored_file, config_.password, read_limits());
  if (!read.ok()) return;
  const DailyRecord& record = read.value();
  const auto it = record.find(daily_fields::kLatestVersion);
  std::lock_guard lock(info_mutex_);
  info_.latest_version = it == record.end() ? std::string() : checked_latest_version(it->second);
}

namespace {

// The notice under 本地提示, with the words on the last refusal after it.
std::string notice_with_refusal(std::string notice, const std::string& refusal) {
  if (refusal.empty()) return notice;
  if (!notice.empty()) notice += "\r\n";
  return notice + "    " + refusal;
}

}  // namespace

void DailyUpdater::load_daily_info() {
  const Date today = today_();
  const Result<DailyRecord> read =
      read_daily_file(config_.stored_file, config_.password, read_limits());
  if (stopping_) return;  // the program is ending: the window is no longer there to tell
  std::string refused;
  if (!read.ok() && refused_as_foreign(read.error())) {
    // A file that is not ours is not read again at every start: it goes
    // aside under a name that says so, and the day's file is fetched.
    refused = read.error().chinese();
    if (const auto moved =
            set_aside_refused_file(config_.stored_file, today.year, today.month, today.day))
      refused +=
          "它已改名为“" + moved->filename().string() + "”，软件正在自动从服务器获取今日信息。";
  }
  DailyTexts texts;
  std::vector<DownloadCaption> captions;
  {
    std::lock_guard lock(info_mutex_);
    // An unreadable file (missing, cut short, damaged, empty, not ours)
    // leaves DailyInfo as it was and counts as out of date: the next tick
    // fetches the day's file, so one bad file never stops the information.
    if (read.ok()) {
      const ApplyResult applied = apply_daily_record(read.value(), today, info_);
      pl3_stale_ = applied.pl3_stale;
      captions = applied.captions;
      have_information_ = true;
    } else {
      pl3_stale_ = true;
    }
    if (!refused.empty()) refusal_ = refused;
    info_.local_notice = notice_with_refusal(
        local_notice_with(info_.latest_version, have_information_, !config_.password.empty()),
        refusal_);
    texts = daily_texts(info_);
  }
  for (const auto& c : captions) view_.set_download_caption(c.tag, c.caption);
  view_.set_daily_texts(texts);
}

void DailyUpdater::tell_refusal(const std::string& why) {
  DailyTexts texts;
  {
    std::lock_guard lock(info_mutex_);
    if (refusal_ == why) return;  // said already: not again at every tick
    refusal_ = why;
    info_.local_notice = notice_with_refusal(
        local_notice_with(info_.latest_version, have_information_, !config_.password.empty()),
        refusal_);
    texts = daily_texts(info_);
  }
  view_.set_daily_texts(texts);
}

std::string DailyUpdater::refusal() const {
  std::lock_guard lock(info_mutex_);
  return refusal_;
}

void DailyUpdater::load_in_background(std::function<void()> loaded) {
  if (stopping_ || check_running_.exchange(true)) return;
  std::lock_guard lock(worker_mutex_);
  if (worker_.joinable()) worker_.join();
  const auto load = [this, loaded = std::move(loaded)] {
    read_latest_version();
    load_daily_info();
    if (loaded && !stopping_) loaded();
    check_finished();
  };
  try {
    worker_ = std::thread(load);
  } catch (const std::system_error&) {
    load();  // no thread to be had: read here rather than not at all
  }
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
  const std::string url = daily_file_url(config_.vendor_host, today_());
  const Result<std::string> fetched = fetcher_(url, kDailyFileMaxBytes, stopping_);
  if (stopping_) return;  // the program is ending: the window is no longer there to tell
  // Not yet published, nothing fetched: keep the stored file; the next tick
  // tries again.
  if (!fetched.ok() || fetched->empty() || is_not_published_page(*fetched)) return;
  // Only the vendor's own file: its signature beside it must verify.
  const FetchedSignature signature =
      fetched_signature(fetcher_(url + kSignatureSuffix, kSignatureFetchMaxBytes, stopping_));
  if (stopping_) return;
  if (const Result<Done> signed_by_vendor =
          check_published(*fetched, signature, config_.public_key_hex, SignedFile::daily_file, url);
      !signed_by_vendor) {
    // A signature that could not be had says nothing yet; a refused one is said.
    if (signed_by_vendor.error().problem_as<SignatureProblem>())
      tell_refusal(signed_by_vendor.error().chinese());
    return;
  }
  if (const Result<Done> stored = store_if_daily_file(*fetched); !stored) {
    if (stopping_) return;
    // Signed, but not a daily file that opens with our key: said with the
    // address it came from (the temporary it was checked in means nothing).
    Error why = stored.error();
    if (const DailyFileProblem* p = why.problem_as<DailyFileProblem>()) {
      DailyFileProblem named = *p;
      named.path = url;
      why = daily_file_error(why.code, std::move(named));
    }
    tell_refusal(why.chinese());
    return;
  }
  updated_this_run_ = true;
  {
    std::lock_guard lock(info_mutex_);
    refusal_.clear();
  }
  load_daily_info();
  view_.show_information(kUpdatedText, kUpdatedTitle);
  // The day's file is here; the timer goes on only for the work that follows
  // every check (the draw lists), at its 20-minute period.
  if (!after_check_ || !keep_ticking_) view_.set_video_clock_period(0);
}

Result<Done> DailyUpdater::store_if_daily_file(const std::string& body) {
  // Written beside the stored file and renamed over it only once it opens
  // as a daily file with our key, so the stored file is never half-written.
  AtomicWriteOptions options;
  options.check = [this](const std::filesystem::path& temp) -> Result<Done> {
    if (auto read = read_daily_file(temp, config_.password, read_limits()); !read)
      return read.error();
    return Done{};
  };
  return write_file_atomically(config_.stored_file, body, options);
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
