#include "shell/online/online_side.h"

#include <QColor>
#include <QMenu>
#include <QTabBar>
#include <QThread>
#include <QTime>
#include <QTimer>
#include <cstdio>

#include "common/app_paths.h"
#include "history/published_draws.h"
#include "online/draw_lists.h"
#include "online/links.h"
#include "online/ping.h"
#include "online/product_download.h"
#include "online/update.h"
#include "shell/common/app_info.h"
#include "shell/common/first_in_front.h"
#include "shell/common/text_bridge.h"
#include "shell/frame/main_window.h"
#include "shell/frame/screen_reader_notice.h"
#include "shell/history/history_page.h"
#include "shell/online/daily_page.h"
#include "shell/online/daily_recommendations.h"
#include "shell/online/desktop.h"
#include "shell/online/product_page.h"
#include "shell/online/tutorial_menu.h"
#include "shell/online/update_prompt.h"
#include "shell/results/result_page.h"

namespace numsieve::shell {

OnlineSide::OnlineSide(MainWindow& window, Desktop& desk, OnlineOptions options)
    : QObject(&window), window_(window), desk_(desk), options_(std::move(options)) {
  using online::SettingKey;
  const std::string host = options_.settings.get(SettingKey::vendor_host);
  if (!options_.reachable)
    options_.reachable = [](const std::string& h) { return online::ping(h, 1000).ok(); };

  ResultPages* pages = window_.result_pages();
  daily_ = new DailyPage(pages->info_page());
  ProductPageConfig product_config;
  product_config.vendor_host = host;
  product_config.downloads_folder =
      !options_.download_folder.empty()
          ? options_.download_folder
          : online::downloads_folder(options_.program_folder, options_.user_downloads);
  product_config.server_reachable = [reachable = options_.reachable, host] {
    return reachable(host);
  };
  product_config.download_entries = [this] { return updater_->info().download_entries; };
  product_config.requests = options_.requests;
  product_config.trust.public_key_hex = options_.settings.get(SettingKey::update_public_key);
  product_config.trust.data_folder =
      options_.program_folder;  // beside daynews.dat: the user's data folder
  product_config.trust.fetcher = options_.fetcher;
  product_config.trust.today = options_.today;
  product_config.installer_kind = options_.installer_kind;
  UpdateRunConfig& update = product_config.program_update;
  update.vendor_host = host;
  update.public_key_hex = product_config.trust.public_key_hex;
  update.edition_word = to_utf8(edition_word());
  update.kind = options_.installer_kind.value_or(online::InstallerKind::windows_setup);
  update.download_folder = product_config.downloads_folder;
  update.data_folder = options_.program_folder;  // the versions seen beside daynews.dat
  update.today = options_.today;
  update.fetcher = options_.fetcher;
  update.launcher = options_.launcher;
  products_ = new ProductPage(pages->showcase_page(), desk_, std::move(product_config));
  daily_->enter_controls(window_.frame_controls());
  products_->enter_controls(window_.frame_controls());
  window_.relayout();
  // A page's inner controls are placed once it is laid out, which happens
  // when it first shows: the window's layout runs again after a page change.
  // The red mark of an update goes once the player has looked at the page.
  connect(pages, &QTabWidget::currentChanged, this, [pages](int index) {
    if (index == pages->indexOf(pages->info_page())) {
      pages->tabBar()->setTabTextColor(index, QColor());
      pages->setTabToolTip(index, QString());
    }
  });
  connect(pages, &QTabWidget::currentChanged, this, [this] {
    QMetaObject::invokeMethod(
        &window_, [this] { window_.relayout(); }, Qt::QueuedConnection);
  });

  // 视频时钟: invisible, so it needs no place on the window; it belongs to
  // this object, which outlives none of its ticks.
  clock_ = new QTimer(this);
  clock_->setObjectName(QStringLiteral("视频时钟"));
  connect(clock_, &QTimer::timeout, this, [this] { updater_->on_video_clock_tick(); });

  updater_ = std::make_unique<online::DailyUpdater>(
      online::daily_updater_config(options_.settings, options_.program_folder), *this,
      options_.fetcher, options_.today);
  if (options_.history_store.empty()) options_.history_store = history::default_store_path();
  // The lists follow every check (so the timer keeps its period after the
  // day's file has come); without them the timer stops once it is here. The
  // stored daily file's recommendations are kept after every check either way.
  const bool lists = online::setting_on(options_.settings, SettingKey::draw_updates);
  updater_->set_after_check(
      [this, lists](const std::atomic<bool>& stop) {
        if (lists) merge_published_draws(stop);
        keep_recommendations(stop);
      },
      lists);
  if (auto* page = window_.findChild<HistoryPage*>()) {
    connect(this, &OnlineSide::draws_arrived, page, &HistoryPage::show_arrived_draws);
    connect(this, &OnlineSide::draws_refused, page, &HistoryPage::show_refused_draws);
  }

  TutorialMenuConfig tutorial;
  tutorial.info = [this] { return updater_->info(); };
  tutorial.player_command = to_q(options_.settings.get(SettingKey::tutorial_player));
  tutorial.program_folder =
      options_.resource_folder.empty() ? options_.program_folder : options_.resource_folder;
  tutorial.manual_folder = options_.manual_folder.empty()
                               ? options_.program_folder / kManualFolderName
                               : options_.manual_folder;
  window_.set_tutorial_menu_filler(
      [this, tutorial](QMenu& menu) { fill_tutorial_menu(menu, desk_, tutorial); });

  // Hidden at creation: the progress display (the page does it) — then
  // today's information, read on the updater's worker: a stored file never
  // holds up the window. The upgrade advice waits for its version.
  updater_->load_in_background([this] {
    on_window_thread([this] {
      loaded_ = true;
      offer_program_update();
      maybe_prompt_upgrade();
    });
  });
  clock_->start(online::kVideoClockFirstPeriodMs);
  new FirstInFront(window_, [this] {
    in_front_ = true;
    maybe_prompt_upgrade();
  });
}

// Stops without waiting, then destroys the updater while this object's DailyView overrides can
// still be called.
OnlineSide::~OnlineSide() {
  shut_down(std::chrono::milliseconds(0));
  updater_.reset();
}

// The clock stops first, so no further tick can reach the updater while it is stopping. Without an
// updater there is nothing to wait for and the answer is true.
bool OnlineSide::shut_down(std::chrono::milliseconds bound) {
  if (clock_) clock_->stop();
  return updater_ ? updater_->stop(bound) : true;
}

void OnlineSide::maybe_prompt_upgrade() {
  if (!in_front_ || !loaded_ || prompted_) return;
  prompted_ = true;
  prompt_upgrade_in_showcase();
}

void OnlineSide::prompt_upgrade_in_showcase() {
  // Nothing to lead to where the showcase offers no update.
  if (!products_->program_update_offered()) return;
  if (shell::prompt_upgrade_in_showcase(desk_, updater_->info().latest_version,
                                        options_.program_folder))
    window_.result_pages()->setCurrentIndex(2);  // " 产品展区 "
}

void OnlineSide::offer_program_update() {
  products_->offer_program_update(updater_->info().latest_version);
  window_.relayout();
}

// Queued work runs after the caller has returned, so it must capture its data by value. Qt drops
// queued calls whose target object has been destroyed.
void OnlineSide::on_window_thread(std::function<void()> work) {
  if (QThread::currentThread() == thread()) {
    work();
    return;
  }
  QMetaObject::invokeMethod(this, std::move(work), Qt::QueuedConnection);
}

namespace {

// The history store's merge of a published list (history/published_draws.h).
online::StoreMerger history_merger(const std::filesystem::path& store) {
  return [store](const std::string& name, std::string_view body) -> Result<online::StoreMerge> {
    const auto lottery = history::published_list_lottery(name);
    if (!lottery) return online::draw_list_error({online::DrawListFault::unknown_list, name});
    auto merged = history::merge_published_list(store, *lottery, body);
    if (!merged) return merged.error();
    return online::StoreMerge{merged->merged.added, merged->summary};
  };
}

}  // namespace

void OnlineSide::merge_published_draws(const std::atomic<bool>& stop) {
  const std::filesystem::path store = options_.history_store;
  online::DrawListConfig config = online::draw_list_config(options_.settings, store.parent_path());
  config.requests = options_.requests;
  const online::StoreUpdate update =
      online::update_store_lists(config, store, history_merger(store), stop);
  std::string refused;
  for (const online::ListReport& r : update.reports) {
    if (r.outcome == online::ListReport::Outcome::not_modified) continue;
    std::fprintf(stderr, "numsieve: draw list %s: %s\n", r.name.c_str(), r.message.c_str());
    if (r.outcome != online::ListReport::Outcome::refused || !r.problem) continue;
    if (!refused.empty()) refused += '\n';  // piece by piece: GCC 12 warns falsely on a + chain
    refused += r.problem->chinese();
  }
  if (stop.load()) return;
  if (!update.arrived.empty())
    on_window_thread([this, text = to_q(update.arrived)] { emit draws_arrived(text); });
  // A refusal is said once: the same words again at the next tick are not.
  if (!refused.empty() && refused != last_refusal_) {
    last_refusal_ = refused;
    on_window_thread([this, text = to_q(refused)] { emit draws_refused(text); });
  }
}

void OnlineSide::keep_recommendations(const std::atomic<bool>& stop) {
  if (stop.load()) return;
  const online::DailyUpdaterConfig daily =
      online::daily_updater_config(options_.settings, options_.program_folder);
  auto kept = keep_daily_recommendations(daily.stored_file, daily.password, options_.history_store);
  if (!kept) {
    std::fprintf(stderr, "numsieve: recommendations: %s\n", kept.error().message.c_str());
    return;
  }
  if (stop.load() || kept->lines[0].empty()) return;
  on_window_thread(
      [this, text = to_q(kept->lines[0] + "\n\n" + kept->lines[1])] { daily_->show_scores(text); });
}

void OnlineSide::set_daily_texts(const online::DailyTexts& texts) {
  // The day's file may name a newer version than the stored one did.
  on_window_thread([this, texts] {
    daily_->show_texts(texts);
    if (loaded_) offer_program_update();
  });
}

void OnlineSide::set_download_caption(int tag, const std::string& caption) {
  on_window_thread(
      [this, tag, text = to_q(caption)] { products_->set_download_caption(tag, text); });
}

// A new interval restarts a running timer but does not start a stopped one, so a late report
// cannot revive the clock after shut_down.
void OnlineSide::set_video_clock_period(int period_ms) {
  on_window_thread([this, period_ms] {
    if (period_ms <= 0)
      clock_->stop();
    else
      clock_->setInterval(period_ms);
  });
}

void OnlineSide::show_information(const std::string& text, const std::string&) {
  // Said in the window, not in a box: a box that opens on its own while the
  // player works swallows his clicks. The page " 今日信息 " carries the line
  // with the time, its tab turns red until the player looks, and a screen
  // reader hears it. Always queued: the worker never waits on the window.
  QMetaObject::invokeMethod(
      this,
      [this, t = to_q(text)] {
        daily_->show_update_line(t + QStringLiteral("（") +
                                 QTime::currentTime().toString(QStringLiteral("HH:mm")) +
                                 QStringLiteral("）"));
        ResultPages* pages = window_.result_pages();
        const int tab = pages->indexOf(pages->info_page());
        if (pages->currentIndex() != tab) {
          pages->tabBar()->setTabTextColor(tab, QColor(200, 0, 0));
          pages->setTabToolTip(tab, t);
        }
        if (ScreenReaderNotice* notice = window_.screen_reader_notice()) notice->say(t);
      },
      Qt::QueuedConnection);
}

}  // namespace numsieve::shell
