// The online half wired into start-up: settings read once, the update offer on
// the welcome window (one start in four, when the server answers and this
// system can install the update), and the online pages of the main window.
#include "app/online_wiring.h"

#include <QApplication>
#include <chrono>
#include <cstdio>
#include <random>

#include "common/app_paths.h"
#include "online/ping.h"
#include "online/settings.h"
#include "online/update.h"
#include "shell/common/app_info.h"
#include "shell/common/text_bridge.h"
#include "shell/frame/main_window.h"
#include "shell/online/desktop.h"
#include "shell/online/latest_version.h"
#include "shell/online/online_side.h"
#include "shell/online/update_prompt.h"
#include "shell/welcome/welcome_window.h"

namespace numsieve::app {
namespace {

bool reachable(const std::string& host) { return online::ping(host, 1000).ok(); }

class Wiring final : public OnlineWiring {
 public:
  explicit Wiring(QApplication& app) : app_(app) {
    // The system's settings (the vendor's, placed by the package), then the
    // user's. A damaged file is named with its line; what could be read of
    // it still applies, the rest keeps the earlier layer's value.
    std::vector<online::SettingsProblem> warnings;
    settings_ = online::load_layered_settings(online::settings_environment(), &warnings);
    for (const online::SettingsProblem& w : warnings)
      std::fprintf(stderr, "numsieve: settings: %s\n", english(w).c_str());
  }

  std::function<std::string(const std::atomic<bool>& stop)> latest_version_reader(
      const std::filesystem::path& data_folder) override {
    return [data_folder](const std::atomic<bool>& stop) {
      return shell::read_latest_version_at_start(data_folder, stop);
    };
  }

  void attach_to_welcome(shell::WelcomeWindow& welcome) override {
    welcome_desk_ = std::make_unique<shell::QtDesktop>(&welcome);
    shell::StartOfferConfig offer;
    offer.vendor_host = settings_.get(online::SettingKey::vendor_host);
    offer.public_key_hex = settings_.get(online::SettingKey::update_public_key);
    offer.program_folder = shell::app_folders().download_folder;  // the new installer
    offer.data_folder = shell::app_folders().data_folder;         // versions seen
    offer.edition_word = shell::to_utf8(shell::edition_word());
    offer.installer_kind = installer_kind_;
    offer.server_reachable = [host = offer.vendor_host] { return reachable(host); };
    offer.draw = [engine = std::minstd_rand(static_cast<unsigned>(
                      std::chrono::steady_clock::now().time_since_epoch().count()))]() mutable {
      return std::uniform_int_distribution<int>(online::kUpgradeDrawLow,
                                                online::kUpgradeDrawHigh)(engine);
    };
    auto* start_offer = new shell::StartUpdateOffer(welcome, *welcome_desk_, offer);
    QObject::connect(start_offer, &shell::StartUpdateOffer::installer_started, &app_,
                     [] { QCoreApplication::exit(0); });
  }

  void attach_to_main_window(shell::MainWindow& window) override {
    main_desk_ = std::make_unique<shell::QtDesktop>(&window);
    shell::OnlineOptions options;
    options.settings = settings_;
    // daynews.dat in the data folder; installers in the download folder;
    // the tutorial movie among the shipped files (all three are the
    // program's folder when it runs from a build tree or a writable folder);
    // the manual with the shipped documents (or beside the program).
    options.program_folder = shell::app_folders().data_folder;
    options.download_folder = shell::app_folders().download_folder;
    options.resource_folder = shell::app_folders().resource_folder;
    options.manual_folder = shell::app_folders().manual_folder;
    options.reachable = reachable;
    options.installer_kind = installer_kind_;
    side_ = new shell::OnlineSide(window, *main_desk_, std::move(options));
  }

  void shut_down() override {
    if (side_) side_->shut_down(std::chrono::milliseconds(500));
  }

 private:
  QApplication& app_;
  online::Settings settings_;
  // What this system installs the program's update from, looked up once.
  std::optional<online::InstallerKind> installer_kind_ = online::installer_kind_here();
  std::unique_ptr<shell::QtDesktop> welcome_desk_;
  std::unique_ptr<shell::QtDesktop> main_desk_;
  shell::OnlineSide* side_ = nullptr;  // owned by the main window
};

}  // namespace

std::unique_ptr<OnlineWiring> make_online_wiring(QApplication& app) {
  return std::make_unique<Wiring>(app);
}

}  // namespace numsieve::app
