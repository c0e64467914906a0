#pragma once
// The program's own update as the windows run it: the verified chain of
// online/update.h (the signed manifest, the installer received into its
// partial file, checked, written into a private folder), then the verified
// bytes handed to the system, each step on a worker thread with its answer
// queued back to the window thread. The welcome window's offer and the
// showcase's entry for this program both run it.

#include <QObject>
#include <QString>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "common/result.h"
#include "online/daily_date.h"
#include "online/fetch.h"
#include "online/installer_kind.h"
#include "online/resumable_fetch.h"
#include "online/update.h"

namespace numsieve::shell {

struct UpdateRunConfig {
  std::string vendor_host;
  std::string public_key_hex;  // setting update_public_key
  std::string edition_word;
  online::InstallerKind kind = online::InstallerKind::windows_setup;
  std::filesystem::path download_folder;  // a private folder for the installer is made in it
  std::filesystem::path data_folder;      // the versions seen, the partial installer
  online::TodayFn today = online::local_today;
  online::Fetcher fetcher = online::default_fetcher();
  // The installer's own transfer; null: fetch_resumable with its progress.
  online::ResumableFetcher installer_fetcher;
  online::InstallerLauncher* launcher = nullptr;  // null: the desktop's (package_install.h)
};

class UpdateRun final : public QObject {
  Q_OBJECT
 public:
  using Progress = std::function<void(int64_t received, int64_t total)>;
  using Fetched = std::function<void(const Result<online::VerifiedInstaller>&)>;
  using Started = std::function<void(const Result<online::InstallerStart>&)>;

  explicit UpdateRun(UpdateRunConfig config, QObject* parent = nullptr);
  // Stops a transfer and waits for the worker; an installation under way is
  // waited for to its end (it is the system's, and not to be cut off).
  ~UpdateRun() override;

  // One step at a time; each answer comes back queued to this object's
  // thread, the progress of the transfer too. A step asked for while
  // another runs is not started (busy()).
  void fetch(Progress on_progress, Fetched on_done);
  void start(const online::VerifiedInstaller& installer, Started on_done);
  bool busy() const { return busy_; }
  const UpdateRunConfig& config() const { return config_; }

 private:
  bool in_background(std::function<void()> work);

  UpdateRunConfig config_;
  online::DesktopInstallerLauncher desktop_launcher_;
  std::atomic<bool> stop_{false};
  bool busy_ = false;
  std::thread worker_;
};

// What a window says when the update could not be had or installed: the
// problem's own words, then what the player can do (online::chinese_advice;
// kUpdateLaterAdvice for a failure of any other kind).
QString update_failure_text(const Error& error);

}  // namespace numsieve::shell
