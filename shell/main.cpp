// numsieve: start-up. Seeds the random generator from the clock, shows the
// welcome window and runs the window loop until the program ends.

#include <QApplication>
#include <QScreen>
#include <QStandardPaths>
#include <filesystem>

#include "panel/panel_model.h"
#include "shell/latest_version.h"
#include "shell/main_window.h"
#include "shell/translations.h"
#include "shell/welcome_window.h"

#ifdef NUMSIEVE_HAVE_ONLINE
#include <chrono>
#include <random>

#include "online/ping.h"
#include "online/settings.h"
#include "shell/app_info.h"
#include "shell/online_desk.h"
#include "shell/online_side.h"
#include "shell/text_bridge.h"
#include "shell/update_prompt.h"
#endif

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  numsieve::shell::install_chinese_translations(app);
  numsieve::panel::RandomSource random;  // seeded from the clock

  const std::filesystem::path folder =
      std::filesystem::path(QCoreApplication::applicationDirPath().toStdU16String());
  auto* welcome = new numsieve::shell::WelcomeWindow(
      [folder] { return numsieve::shell::read_latest_version_at_start(folder); });
  welcome->setAttribute(Qt::WA_DeleteOnClose);

#ifdef NUMSIEVE_HAVE_ONLINE
  namespace online = numsieve::online;
  online::Settings settings;
  // A settings file that cannot be read keeps the built-in values (no
  // daily file password: no daily file is read or fetched).
  (void)settings.load(online::default_settings_path());
  const auto reachable = [](const std::string& host) { return online::ping(host, 1000).ok(); };
  numsieve::shell::QtOnlineDesk welcome_desk(welcome);
  numsieve::shell::StartOfferConfig offer;
  offer.vendor_host = settings.get(online::SettingKey::vendor_host);
  offer.public_key_hex = settings.get(online::SettingKey::update_public_key);
  offer.program_folder = folder;
  offer.edition_word = numsieve::shell::to_utf8(numsieve::shell::edition_word());
  offer.server_reachable = [reachable, host = offer.vendor_host] { return reachable(host); };
  offer.draw = [engine = std::minstd_rand(static_cast<unsigned>(
                    std::chrono::steady_clock::now().time_since_epoch().count()))]() mutable {
    return std::uniform_int_distribution<int>(online::kUpgradeDrawLow, online::kUpgradeDrawHigh)(engine);
  };
  auto* start_offer = new numsieve::shell::StartUpdateOffer(*welcome, welcome_desk, offer);
  QObject::connect(start_offer, &numsieve::shell::StartUpdateOffer::installer_started, &app,
                   [] { QCoreApplication::exit(0); });
  std::unique_ptr<numsieve::shell::QtOnlineDesk> main_desk;
  numsieve::shell::OnlineSide* online_side = nullptr;
#endif

  std::unique_ptr<numsieve::shell::MainWindow> main_window;
  QObject::connect(welcome, &numsieve::shell::WelcomeWindow::exit_requested, &app,
                   [] { QCoreApplication::exit(0); });
  QObject::connect(welcome, &numsieve::shell::WelcomeWindow::start_requested, &app, [&] {
    if (main_window) return;
    main_window = std::make_unique<numsieve::shell::MainWindow>(random);
#ifdef NUMSIEVE_HAVE_ONLINE
    main_desk = std::make_unique<numsieve::shell::QtOnlineDesk>(main_window.get());
    numsieve::shell::OnlineOptions options;
    options.settings = settings;
    options.program_folder = folder;
    options.user_downloads = std::filesystem::path(
        QStandardPaths::writableLocation(QStandardPaths::DownloadLocation).toStdU16String());
    options.reachable = reachable;
    online_side = new numsieve::shell::OnlineSide(*main_window, *main_desk, std::move(options));
#endif
    QObject::connect(main_window.get(), &numsieve::shell::MainWindow::exit_requested, &app, [&] {
#ifdef NUMSIEVE_HAVE_ONLINE
      // A daily check still running is abandoned, not waited for.
      if (online_side) online_side->shut_down(std::chrono::milliseconds(500));
#endif
      QCoreApplication::exit(0);
    });
    main_window->show();
    // The welcome window goes once the main window exists.
    welcome->close();
  });
  welcome->move(welcome->screen()->geometry().center() - welcome->rect().center());
  welcome->show();
  const int status = app.exec();
  main_window.reset();
  return status;
}
