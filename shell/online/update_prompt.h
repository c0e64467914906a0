#pragma once
// The two upgrade prompts. On the main window: the reminder of a new
// version, once per version, that leads to " 产品展区 ", where the update is
// offered. On the welcome window: one start in four, the offer to fetch and
// install the new version now. An update is offered only where this system
// can install it; the installer is started only once it matched the
// vendor's signed manifest. Whatever is answered and whatever fails, the
// welcome window ends working: 开 始 and 退 出 enabled, the download line
// gone, and what went wrong said with what the player can do.

#include <QObject>
#include <atomic>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "common/result.h"
#include "online/daily_date.h"
#include "online/fetch.h"
#include "online/update.h"

class QLabel;

namespace numsieve::shell {

class Desktop;
class UpdateRun;
class WelcomeWindow;

// The main window's reminder: nothing unless `latest_version` is an update
// the player has not been reminded of (online/update_reminder.h, kept in
// `data_folder`); else it is recorded as reminded and the OK/Cancel box
// shown. True when the player chose OK (go to " 产品展区 ").
bool prompt_upgrade_in_showcase(Desktop& desk, const std::string& latest_version,
                                const std::filesystem::path& data_folder);

struct StartOfferConfig {
  std::string vendor_host;
  std::string public_key_hex;            // setting update_public_key
  std::filesystem::path program_folder;  // a private folder for the installer is made in it
  std::filesystem::path data_folder;     // the highest version seen is kept here
  online::TodayFn today = online::local_today;
  std::string edition_word;
  // What this system installs the update from (online::installer_kind_here);
  // nullopt: nothing here installs one, and nothing is offered.
  std::optional<online::InstallerKind> installer_kind;
  std::function<bool()> server_reachable;  // the 1000 ms reachability check
  std::function<int()> draw;               // an integer of kUpgradeDrawLow..High
  online::Fetcher fetcher = online::default_fetcher();
  online::InstallerLauncher* launcher = nullptr;  // null: the desktop's (package_install.h)
};

// Runs the welcome window's update offer once, the first time the window is
// in front (shell/common/first_in_front.h) and its latest_version is known.
// The network work and the installation run on threads of their own; the
// boxes and the window's controls stay on the window thread.
class StartUpdateOffer final : public QObject {
  Q_OBJECT
 public:
  StartUpdateOffer(WelcomeWindow& welcome, Desktop& desk, StartOfferConfig config);
  ~StartUpdateOffer() override;

  // The offer now (tests call it; the window's first time in front does too).
  void run();
  bool finished() const { return finished_; }

 signals:
  // The verified installer was started, or the new version installed: the
  // program is to end with status 0.
  void installer_started();
  void done();

 private:
  void maybe_run();
  void after_reachability(bool reachable);
  void after_fetch(const Result<online::VerifiedInstaller>& installer);
  void after_start(const Result<online::InstallerStart>& started, const std::string& version);
  // Both buttons disabled, `line` shown in the download line's place.
  void busy(const char* line);
  // Back to a working window: both buttons enabled, the line hidden; then
  // `failure`'s words with what the player can do, when there is one.
  void settle(const std::optional<Error>& failure = std::nullopt);
  void finish();

  WelcomeWindow& welcome_;
  Desktop& desk_;
  StartOfferConfig config_;
  QLabel* line_ = nullptr;  // the window's "软件正在下载中" label
  UpdateRun* update_ = nullptr;
  bool in_front_ = false;
  bool version_known_ = false;
  bool started_ = false;
  bool finished_ = false;
  std::thread reach_worker_;
};

}  // namespace numsieve::shell
