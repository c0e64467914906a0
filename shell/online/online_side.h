#pragma once
// The online part of the main window: today's information (DailyUpdater with
// the timer 视频时钟 and the page " 今日信息 "), the product showcase, the
// tutorial menu and the upgrade prompt of the window's first activation.
// DailyUpdater's worker reaches the window only through the queued calls of
// this object's DailyView side.

#include <QObject>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "online/daily_date.h"
#include "online/daily_updater.h"
#include "online/daily_view.h"
#include "online/fetch.h"
#include "online/http_request.h"
#include "online/installer_kind.h"
#include "online/settings.h"

class QTimer;

namespace numsieve::online {
class InstallerLauncher;
}  // namespace numsieve::online

namespace numsieve::shell {

class DailyPage;
class MainWindow;
class Desktop;
class ProductPage;

struct OnlineOptions {
  online::Settings settings;
  std::filesystem::path program_folder;  // holds daynews.dat (and the manual, the movie)
  std::filesystem::path user_downloads;  // the desktop's download folder
  // Where installers land when the caller has decided it (an installed
  // program: the user's download folder); empty: the program's folder when
  // it can be written, else user_downloads.
  std::filesystem::path download_folder;
  // Files shipped with the program (the tutorial movie); empty: program_folder.
  std::filesystem::path resource_folder;
  // The player's manual (index.html and its pictures); empty: the folder
  // "manual" in program_folder.
  std::filesystem::path manual_folder;
  online::Fetcher fetcher = online::default_fetcher();
  online::TodayFn today = online::local_today;
  // The 1000 ms reachability check of a host[:port]; null: online::ping.
  std::function<bool(const std::string& host)> reachable;
  online::HttpRequestFactory requests = online::make_curl_http_request;
  // The history store the published draw lists are merged into; empty:
  // history::default_store_path(), the store of the page " 历史回测 ".
  std::filesystem::path history_store;
  // What this system installs the program's update from
  // (online::installer_kind_here); nullopt: the showcase offers no update
  // and the window reminds of none.
  std::optional<online::InstallerKind> installer_kind;
  online::InstallerLauncher* launcher = nullptr;  // null: the desktop's (package_install.h)
};

class OnlineSide final : public QObject, public online::DailyView {
  Q_OBJECT
 public:
  // Builds both pages into `window` and loads today's information (the
  // main window's creation); the timer's first tick comes 5 s later.
  OnlineSide(MainWindow& window, Desktop& desk, OnlineOptions options);
  ~OnlineSide() override;

  // The program is ending: a running daily check is abandoned; waits at most
  // `bound` for it. Nothing reaches the window afterwards.
  bool shut_down(std::chrono::milliseconds bound);

  // The reminder of a new version, which leads to the showcase's entry of
  // this program's update; made once, the first time the window is in front
  // once the stored daily file has been read (maybe_prompt_upgrade), and
  // only for a version offered there and not reminded of before.
  void prompt_upgrade_in_showcase();

  // The stored daily file has been read (on the updater's worker) and shown.
  bool information_loaded() const { return loaded_; }
  DailyPage* daily_page() const { return daily_; }
  ProductPage* product_page() const { return products_; }
  online::DailyUpdater& updater() { return *updater_; }
  QTimer* video_clock() const { return clock_; }

  // online::DailyView
  void set_daily_texts(const online::DailyTexts& texts) override;
  void set_download_caption(int tag, const std::string& caption) override;
  void set_video_clock_period(int period_ms) override;
  void show_information(const std::string& text, const std::string& title) override;

 signals:
  // New draws of the vendor's lists were merged into the history store
  // (one line per lottery that gained draws), on the window thread.
  void draws_arrived(const QString& summary);
  // A list was refused (its signature, its content): why, in Chinese, once
  // for the same words.
  void draws_refused(const QString& why);

 private:
  // Runs `work` on the window thread: at once when called there, else queued.
  void on_window_thread(std::function<void()> work);
  // The showcase's entry of this program's update, for the newest version
  // known; the page laid out again.
  void offer_program_update();
  // Prompts once both the first activation and the stored file's version are in.
  void maybe_prompt_upgrade();
  // After each daily check, on its worker: the vendor's draw lists, then
  // the daily file's recommendations kept and scored.
  void merge_published_draws(const std::atomic<bool>& stop);
  void keep_recommendations(const std::atomic<bool>& stop);

  MainWindow& window_;
  Desktop& desk_;
  OnlineOptions options_;
  DailyPage* daily_ = nullptr;
  ProductPage* products_ = nullptr;
  QTimer* clock_ = nullptr;
  bool in_front_ = false;
  bool loaded_ = false;  // the stored daily file has been read
  bool prompted_ = false;
  std::unique_ptr<online::DailyUpdater> updater_;
  std::string last_refusal_;  // of the draw lists; the daily check's worker only
};

}  // namespace numsieve::shell
