#pragma once
// The two upgrade prompts. On the main window: the advice to upgrade in the
// product showcase. On the welcome window: one start in four, the offer to
// fetch the new installer now; the installer is started only once its
// signature has been checked, and the user is told why when it is not.

#include <QObject>
#include <atomic>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "common/result.h"
#include "online/daily_date.h"
#include "online/fetch.h"
#include "online/update.h"

namespace numsieve::shell {

class Desktop;
class WelcomeWindow;

// The main window's prompt: nothing when no update is available, else the
// OK/Cancel box; true when the user chose OK (go to " 产品展区 ").
bool prompt_upgrade_in_showcase(Desktop& desk, const std::string& latest_version);

struct StartOfferConfig {
  std::string vendor_host;
  std::string public_key_hex;            // setting update_public_key
  std::filesystem::path program_folder;  // a private folder for the installer is made in it
  std::filesystem::path data_folder;     // the highest version seen is kept here
  online::TodayFn today = online::local_today;
  std::string edition_word;
  std::function<bool()> server_reachable;  // the 1000 ms reachability check
  std::function<int()> draw;               // an integer of kUpgradeDrawLow..High
  online::Fetcher fetcher = online::default_fetcher();
  online::InstallerLauncher* launcher = nullptr;  // null: the desktop's opener
};

// Runs the welcome window's update offer once, the first time the window is
// active and its latest_version is known. The network work runs on a thread
// of its own; the boxes and the window's controls stay on the window thread.
class StartUpdateOffer final : public QObject {
  Q_OBJECT
 public:
  StartUpdateOffer(WelcomeWindow& welcome, Desktop& desk, StartOfferConfig config);
  ~StartUpdateOffer() override;

  // The offer now (tests call it; the window's first activation does too).
  void run();
  bool finished() const { return finished_; }

 signals:
  // The verified installer was started: the program is to end with status 0.
  void installer_started();
  void done();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void maybe_run();
  void after_reachability(bool reachable);
  void after_fetch(const Result<online::VerifiedInstaller>& installer);
  void finish();
  void in_background(std::function<void()> work);

  WelcomeWindow& welcome_;
  Desktop& desk_;
  StartOfferConfig config_;
  online::DesktopInstallerLauncher desktop_launcher_;
  bool activated_ = false;
  bool version_known_ = false;
  bool started_ = false;
  bool finished_ = false;
  std::atomic<bool> stop_{false};
  std::thread worker_;
};

}  // namespace numsieve::shell
