#include "shell/online/update_run.h"

#include <chrono>
#include <system_error>

#include "online/transfer_problem.h"
#include "online/update_problem.h"
#include "shell/common/app_info.h"
#include "shell/common/failure_text.h"
#include "shell/common/text_bridge.h"

namespace numsieve::shell {

UpdateRun::UpdateRun(UpdateRunConfig config, QObject* parent)
    : QObject(parent), config_(std::move(config)) {}

UpdateRun::~UpdateRun() {
  stop_ = true;
  if (worker_.joinable()) worker_.join();
}

bool UpdateRun::in_background(std::function<void()> work) {
  if (worker_.joinable()) worker_.join();  // ended: busy_ was clear
  try {
    worker_ = std::thread(std::move(work));
  } catch (const std::system_error&) {
    return false;
  }
  busy_ = true;
  return true;
}

void UpdateRun::fetch(Progress on_progress, Fetched on_done) {
  if (busy_) return;
  online::UpdateSource source;
  source.vendor_host = config_.vendor_host;
  source.edition_word = config_.edition_word;
  source.kind = config_.kind;
  source.public_key_hex = config_.public_key_hex;
  source.running_version = to_utf8(current_version());
  source.download_folder = config_.download_folder;
  source.data_folder = config_.data_folder.empty() ? config_.download_folder : config_.data_folder;
  source.today = config_.today ? config_.today() : online::local_today();
  source.installer_fetcher =
      config_.installer_fetcher
          ? config_.installer_fetcher
          : online::default_resumable_fetcher([this, on_progress](int64_t held, int64_t length) {
              if (!on_progress) return;
              QMetaObject::invokeMethod(
                  this, [on_progress, held, length] { on_progress(held, length); },
                  Qt::QueuedConnection);
            });
  const bool started = in_background([this, source = std::move(source), on_done] {
    const auto pause = [this](int ms) {
      const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
      while (!stop_ && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    };
    Result<online::VerifiedInstaller> fetched =
        online::fetch_update_installer(source, config_.fetcher, pause, stop_);
    if (stop_) return;  // this object is going: nothing is answered
    QMetaObject::invokeMethod(
        this,
        [this, on_done, fetched = std::move(fetched)] {
          busy_ = false;
          if (on_done) on_done(fetched);
        },
        Qt::QueuedConnection);
  });
  if (!started && on_done) {
    online::UpdateProblem p;
    p.fault = online::UpdateFault::download_failed;
    p.inner = online::transfer_error({online::TransferFault::cannot_start});
    on_done(online::update_error(std::move(p)));
  }
}

void UpdateRun::start(const online::VerifiedInstaller& installer, Started on_done) {
  if (busy_) return;
  online::InstallerLauncher& launcher = config_.launcher ? *config_.launcher : desktop_launcher_;
  const bool started = in_background([this, installer, &launcher, on_done] {
    Result<online::InstallerStart> result = online::start_verified_installer(installer, launcher);
    if (stop_) return;
    QMetaObject::invokeMethod(
        this,
        [this, on_done, result = std::move(result)] {
          busy_ = false;
          if (on_done) on_done(result);
        },
        Qt::QueuedConnection);
  });
  if (!started && on_done) {
    online::UpdateProblem p;
    p.fault = online::UpdateFault::start_failed;
    p.path = installer.path.string();
    p.kind = online::installer_kind_of(installer.path);
    on_done(online::update_error(std::move(p)));
  }
}

QString update_failure_text(const Error& error) {
  const QString text = failure_text(error);
  const online::UpdateProblem* p = error.problem_as<online::UpdateProblem>();
  const std::string advice = p ? online::chinese_advice(*p) : online::kUpdateLaterAdvice;
  return advice.empty() ? text : text + QLatin1Char('\n') + to_q(advice);
}

}  // namespace numsieve::shell
