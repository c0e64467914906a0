#include "shell/online/update_prompt.h"

#include <QAbstractButton>
#include <QEvent>
#include <QLabel>
#include <chrono>
#include <system_error>

#include "shell/common/app_info.h"
#include "shell/common/failure_text.h"
#include "shell/common/text_bridge.h"
#include "shell/online/desktop.h"
#include "shell/welcome/welcome_window.h"

namespace numsieve::shell {

bool prompt_upgrade_in_showcase(Desktop& desk, const std::string& latest_version) {
  if (!online::update_available(latest_version, to_utf8(current_version()))) return false;
  return desk.dialogs().ask_ok_cancel(QString::fromUtf8(online::kShowcaseUpgradeTitle),
                                      crlf_to_box(online::kShowcaseUpgradeText));
}

StartUpdateOffer::StartUpdateOffer(WelcomeWindow& welcome, Desktop& desk, StartOfferConfig config)
    : QObject(&welcome), welcome_(welcome), desk_(desk), config_(std::move(config)) {
  welcome_.installEventFilter(this);
  connect(&welcome_, &WelcomeWindow::latest_version_known, this, [this] {
    version_known_ = true;
    maybe_run();
  });
}

StartUpdateOffer::~StartUpdateOffer() {
  stop_ = true;
  if (worker_.joinable()) worker_.join();
}

bool StartUpdateOffer::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &welcome_ && event->type() == QEvent::WindowActivate && !activated_) {
    activated_ = true;
    maybe_run();
  }
  return QObject::eventFilter(watched, event);
}

void StartUpdateOffer::maybe_run() {
  // The daily file is read after the window's first paint: the offer waits
  // for both the activation and the version.
  if (activated_ && version_known_) run();
}

void StartUpdateOffer::in_background(std::function<void()> work) {
  if (worker_.joinable()) worker_.join();
  try {
    worker_ = std::thread(std::move(work));
  } catch (const std::system_error&) {
    finish();
  }
}

void StartUpdateOffer::run() {
  if (started_) return;
  started_ = true;
  if (!online::update_available(welcome_.latest_version(), to_utf8(current_version()))) {
    finish();
    return;
  }
  // The check is bounded (1000 ms): the window waits for it, so that a
  // press of 开 始 meanwhile cannot close it and lose the offer.
  welcome_.start_button()->setEnabled(false);
  in_background([this] {
    const bool reachable = config_.server_reachable && config_.server_reachable();
    QMetaObject::invokeMethod(
        this, [this, reachable] { after_reachability(reachable); }, Qt::QueuedConnection);
  });
}

void StartUpdateOffer::after_reachability(bool reachable) {
  if (!reachable || !config_.draw || !online::upgrade_draw_hits(config_.draw()) ||
      !desk_.dialogs().ask_yes_no(QString::fromUtf8(online::kStartUpgradeTitle),
                                  crlf_to_box(online::kStartUpgradeText))) {
    welcome_.start_button()->setEnabled(true);  // no offer: the window is free again
    finish();
    return;
  }
  welcome_.exit_button()->setEnabled(false);
  if (auto* label = welcome_.findChild<QLabel*>(QStringLiteral("downloading"))) label->show();
  const std::string latest = welcome_.latest_version();
  in_background([this, latest] {
    const auto pause = [this](int ms) {
      const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
      while (!stop_ && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    };
    online::UpdateSource source;
    source.vendor_host = config_.vendor_host;
    source.edition_word = config_.edition_word;
    source.public_key_hex = config_.public_key_hex;
    source.running_version = to_utf8(current_version());
    source.download_folder = config_.program_folder;
    source.data_folder = config_.data_folder.empty() ? config_.program_folder : config_.data_folder;
    source.today = config_.today ? config_.today() : online::local_today();
    Result<online::VerifiedInstaller> fetched =
        online::fetch_update_installer(source, config_.fetcher, pause, stop_);
    if (stop_) return;
    QMetaObject::invokeMethod(
        this, [this, fetched = std::move(fetched)] { after_fetch(fetched); }, Qt::QueuedConnection);
  });
}

void StartUpdateOffer::after_fetch(const Result<online::VerifiedInstaller>& installer) {
  // Declined: the window keeps both buttons disabled and the label shown.
  if (!desk_.dialogs().ask_yes_no(QString::fromUtf8(online::kInstallNowTitle),
                                  QString::fromUtf8(online::kInstallNowText))) {
    finish();
    return;
  }
  online::InstallerLauncher& launcher = config_.launcher ? *config_.launcher : desktop_launcher_;
  // Only bytes that matched the signed manifest were written; anything else
  // is refused here with its reason.
  const Result<Done> started = installer.ok()
                                   ? online::start_verified_installer(installer.value(), launcher)
                                   : Result<Done>(installer.error());
  if (started.ok()) {
    finish();
    emit installer_started();
    return;
  }
  // The problem's own Chinese words: why the installer was refused, could not
  // be had or did not start.
  desk_.dialogs().warn(QString::fromUtf8(online::kInstallNowTitle), failure_text(started.error()));
  finish();
}

void StartUpdateOffer::finish() {
  if (finished_) return;
  finished_ = true;
  emit done();
}

}  // namespace numsieve::shell
