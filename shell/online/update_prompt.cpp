#include "shell/online/update_prompt.h"

#include <QAbstractButton>
#include <QLabel>
#include <system_error>

#include "online/update_reminder.h"
#include "shell/common/app_info.h"
#include "shell/common/first_in_front.h"
#include "shell/common/text_bridge.h"
#include "shell/online/desktop.h"
#include "shell/online/update_run.h"
#include "shell/welcome/welcome_window.h"

namespace numsieve::shell {

bool prompt_upgrade_in_showcase(Desktop& desk, const std::string& latest_version,
                                const std::filesystem::path& data_folder) {
  if (!online::should_remind(latest_version, to_utf8(current_version()),
                             online::reminded_version(data_folder)))
    return false;
  // Recorded before the box: a reminder is never shown twice for one
  // version, whatever the answer (a record that cannot be written reminds
  // again at the next start).
  (void)online::remember_reminded(data_folder, latest_version);
  return desk.dialogs().ask_ok_cancel(QString::fromUtf8(online::kShowcaseUpgradeTitle),
                                      crlf_to_box(online::showcase_upgrade_text(latest_version)));
}

StartUpdateOffer::StartUpdateOffer(WelcomeWindow& welcome, Desktop& desk, StartOfferConfig config)
    : QObject(&welcome), welcome_(welcome), desk_(desk), config_(std::move(config)) {
  line_ = welcome_.findChild<QLabel*>(QStringLiteral("downloading"));
  UpdateRunConfig run;
  run.vendor_host = config_.vendor_host;
  run.public_key_hex = config_.public_key_hex;
  run.edition_word = config_.edition_word;
  run.kind = config_.installer_kind.value_or(online::InstallerKind::windows_setup);
  run.download_folder = config_.program_folder;
  run.data_folder = config_.data_folder;
  run.today = config_.today;
  run.fetcher = config_.fetcher;
  run.launcher = config_.launcher;
  update_ = new UpdateRun(std::move(run), this);
  new FirstInFront(welcome_, [this] {
    in_front_ = true;
    maybe_run();
  });
  connect(&welcome_, &WelcomeWindow::latest_version_known, this, [this] {
    version_known_ = true;
    maybe_run();
  });
}

StartUpdateOffer::~StartUpdateOffer() {
  if (reach_worker_.joinable()) reach_worker_.join();  // bounded by the check's time-out
}

void StartUpdateOffer::maybe_run() {
  // The daily file is read after the window's first paint: the offer waits
  // for both the window in front and the version.
  if (in_front_ && version_known_) run();
}

void StartUpdateOffer::run() {
  if (started_) return;
  started_ = true;
  const std::string latest = welcome_.latest_version();
  if (!config_.installer_kind || !online::update_available(latest, to_utf8(current_version())) ||
      !online::installer_for_edition(config_.edition_word, *config_.installer_kind)) {
    finish();
    return;
  }
  // The check is bounded (1000 ms): 开 始 waits for it, so that a press
  // meanwhile cannot close the window and lose the offer.
  welcome_.start_button()->setEnabled(false);
  try {
    reach_worker_ = std::thread([this] {
      const bool reachable = config_.server_reachable && config_.server_reachable();
      QMetaObject::invokeMethod(
          this, [this, reachable] { after_reachability(reachable); }, Qt::QueuedConnection);
    });
  } catch (const std::system_error&) {
    after_reachability(false);
  }
}

void StartUpdateOffer::after_reachability(bool reachable) {
  const std::string latest = welcome_.latest_version();
  if (!reachable || !config_.draw || !online::upgrade_draw_hits(config_.draw()) ||
      !desk_.dialogs().ask_yes_no(QString::fromUtf8(online::kStartUpgradeTitle),
                                  crlf_to_box(online::start_upgrade_text(latest)))) {
    settle();  // no offer, or declined: the window is free again
    return;
  }
  busy(online::kDownloadingLabel);
  update_->fetch(nullptr, [this](const Result<online::VerifiedInstaller>& installer) {
    after_fetch(installer);
  });
}

void StartUpdateOffer::after_fetch(const Result<online::VerifiedInstaller>& installer) {
  // Only bytes that matched the signed manifest were written; anything else
  // is said with its reason.
  if (!installer) {
    settle(installer.error());
    return;
  }
  // Declined: the verified installer stays in its folder; the window works.
  if (!desk_.dialogs().ask_yes_no(QString::fromUtf8(online::kInstallNowTitle),
                                  QString::fromUtf8(online::kInstallNowText))) {
    settle();
    return;
  }
  busy(online::kInstallingLabel);
  update_->start(*installer,
                 [this, version = installer->version](const Result<online::InstallerStart>& r) {
                   after_start(r, version);
                 });
}

void StartUpdateOffer::after_start(const Result<online::InstallerStart>& started,
                                   const std::string& version) {
  if (!started) {
    settle(started.error());
    return;
  }
  // Installed by the system's package installer: said, then the program
  // ends like after starting a setup program, and the next start is the
  // new version.
  if (*started == online::InstallerStart::installed)
    desk_.dialogs().inform(
        QString::fromUtf8(online::kInstallNowTitle),
        to_q(online::installed_text(version)) + QStringLiteral("本软件现在退出。"));
  finish();
  emit installer_started();
}

void StartUpdateOffer::busy(const char* line) {
  welcome_.start_button()->setEnabled(false);
  welcome_.exit_button()->setEnabled(false);
  if (line_) {
    line_->setText(QString::fromUtf8(line));
    line_->show();
  }
}

void StartUpdateOffer::settle(const std::optional<Error>& failure) {
  welcome_.start_button()->setEnabled(true);
  welcome_.exit_button()->setEnabled(true);
  if (line_) {
    line_->hide();
    line_->setText(QString::fromUtf8(online::kDownloadingLabel));
  }
  if (failure)
    desk_.dialogs().warn(QString::fromUtf8(online::kInstallNowTitle),
                         update_failure_text(*failure));
  finish();
}

// Emits done at most once; the flag is set first, so a slot that asks finished() already gets
// true.
void StartUpdateOffer::finish() {
  if (finished_) return;
  finished_ = true;
  emit done();
}

}  // namespace numsieve::shell
