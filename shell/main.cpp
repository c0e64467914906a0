// numsieve: start-up. Seeds the random generator from the clock, shows the
// welcome window and runs the window loop until the program ends.
//
// `numsieve --version` prints the version and ends without opening a window.
// `--start-check` (for the install test, not for users) prints the folders
// this run uses once the welcome window is painted (and its pictures kept
// for the next start) and ends with status 0,
// or with 1 when the window has not appeared within 20 seconds.

#include <QAbstractButton>
#include <QApplication>
#include <QScreen>
#include <QTimer>
#include <cstdio>
#include <filesystem>
#include <string_view>

#include "common/app_paths.h"
#include "common/version.h"
#include "panel/panel_model.h"
#include "shell/app_info.h"
#include "shell/latest_version.h"
#include "shell/main_window.h"
#include "shell/translations.h"
#include "shell/welcome_window.h"

namespace {

bool has_argument(int argc, char** argv, std::string_view arg) {
  for (int i = 1; i < argc; ++i)
    if (argv[i] == arg) return true;
  return false;
}

void print_start_check(const numsieve::shell::WelcomeWindow& welcome) {
  const auto& f = numsieve::shell::app_folders();
  std::printf("welcome window shown: %s\n", welcome.windowTitle().toUtf8().constData());
  std::printf("layout: %s\n",
              f.layout == numsieve::FolderLayout::installed ? "installed" : "program folder");
  std::printf("resources: %s\ndata: %s\ndownloads: %s\ndocuments: %s\n",
              f.resource_folder.c_str(), f.data_folder.c_str(), f.download_folder.c_str(),
              f.documents_folder.c_str());
  std::fflush(stdout);
}

}  // namespace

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
  if (has_argument(argc, argv, "--version")) {
    std::printf("numsieve %.*s\n", static_cast<int>(numsieve::kCurrentVersion.size()),
                numsieve::kCurrentVersion.data());
    return std::fflush(stdout) == 0 ? 0 : 1;
  }
  const bool start_check = has_argument(argc, argv, "--start-check");

  QApplication app(argc, argv);
  numsieve::shell::install_chinese_translations(app);
  numsieve::panel::RandomSource random;  // seeded from the clock

  // daynews.dat lives beside the program, or in the user's data folder when
  // the program is installed; that folder may not exist yet.
  const std::filesystem::path folder = numsieve::shell::app_folders().data_folder;
  if (numsieve::shell::app_folders().layout == numsieve::FolderLayout::installed) {
    // A failure shows later as a failed write.
    (void)numsieve::ensure_folder(folder);
    (void)numsieve::ensure_folder(numsieve::shell::app_folders().download_folder);
  }
  // The welcome pictures are kept between runs in the cache folder.
  auto* welcome = new numsieve::shell::WelcomeWindow(
      [folder] { return numsieve::shell::read_latest_version_at_start(folder); },
      numsieve::shell::app_folders().cache_folder / "welcome-pictures");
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
  offer.program_folder = numsieve::shell::app_folders().download_folder;  // the new installer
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
    // daynews.dat in the data folder; installers in the download folder;
    // the tutorial movie among the shipped files (all three are the
    // program's folder when it runs from a build tree or a writable folder).
    options.program_folder = folder;
    options.download_folder = numsieve::shell::app_folders().download_folder;
    options.resource_folder = numsieve::shell::app_folders().resource_folder;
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

  if (start_check) {
    // Painted, and its pictures final (kept for the next start).
    QObject::connect(welcome, &numsieve::shell::WelcomeWindow::pictures_settled, &app, [welcome] {
      if (!welcome->isVisible() || !welcome->start_button()->isVisible()) return;
      print_start_check(*welcome);
      QCoreApplication::exit(0);
    });
    QTimer::singleShot(20000, &app, [] {
      std::fprintf(stderr, "numsieve: the welcome window did not appear\n");
      QCoreApplication::exit(1);
    });
  }
  const int status = app.exec();
  main_window.reset();
  return status;
}
