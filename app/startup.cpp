#include "app/startup.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <utility>

#include "app/online_wiring.h"
#include "common/app_paths.h"
#include "panel/random_source.h"
#include "shell/common/app_info.h"
#include "shell/common/translations.h"
#include "shell/common/window_platform.h"
#include "shell/frame/main_window.h"
#include "shell/instance/instance_folder.h"
#include "shell/instance/single_instance.h"
#include "shell/welcome/welcome_window.h"

namespace numsieve::app {
namespace {

void print_start_check(const shell::WelcomeWindow& welcome) {
  const auto& f = shell::app_folders();
  std::printf("welcome window shown: %s\n", welcome.windowTitle().toUtf8().constData());
  std::printf("layout: %s\n", f.layout == FolderLayout::installed ? "installed" : "program folder");
  std::printf("resources: %s\ndata: %s\ndownloads: %s\ndocuments: %s\n",
              f.resource_folder.string().c_str(), f.data_folder.string().c_str(),
              f.download_folder.string().c_str(), f.documents_folder.string().c_str());
  std::printf("manual: %s\n", f.manual_folder.string().c_str());
  std::fflush(stdout);
}

void end_on_start_check(QApplication& app, shell::WelcomeWindow* welcome) {
  // Painted, and its pictures final (kept for the next start).
  QObject::connect(welcome, &shell::WelcomeWindow::pictures_settled, &app, [welcome] {
    if (!welcome->isVisible() || !welcome->start_button()->isVisible()) return;
    print_start_check(*welcome);
    QCoreApplication::exit(0);
  });
  QTimer::singleShot(20000, &app, [] {
    std::fprintf(stderr, "numsieve: the welcome window did not appear\n");
    QCoreApplication::exit(1);
  });
}

// The display this program shows on, for the name of its socket.
QString display_name(const QString& platform) {
  if (platform == QLatin1String("xcb")) return qEnvironmentVariable("DISPLAY");
  if (platform == QLatin1String("wayland"))
    return qEnvironmentVariable("WAYLAND_DISPLAY", QStringLiteral("wayland-0"));
  return {};
}

// The running program, when there is one for this user and display, takes
// `files` (null: this program ends); otherwise this program listens for
// later starts (or runs on its own when it cannot).
std::unique_ptr<shell::SingleInstance> take_place_or_hand_over(const QStringList& files,
                                                               bool& handed_over) {
  using namespace std::chrono_literals;
  handed_over = false;
  const shell::UserId me = shell::this_user();
  const auto folder = shell::instance_folder(me);
  if (!folder) return nullptr;
  const QString platform = QGuiApplication::platformName();
  auto instance = std::make_unique<shell::SingleInstance>(
      *folder, shell::instance_key(platform, display_name(platform)), me);
  switch (instance->start(files, 3s)) {
    case shell::SingleInstance::Role::first: return instance;
    case shell::SingleInstance::Role::handed_over: handed_over = true; return nullptr;
    case shell::SingleInstance::Role::alone: return nullptr;
  }
  return nullptr;
}

void bring_to_front(QWidget* window) {
  window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
  window->show();
  window->raise();
  window->activateWindow();
}

}  // namespace

int run_program(QApplication& app, const StartOptions& options) {
  // The install check looks at this program's own window, whatever else runs.
  bool handed_over = false;
  const std::unique_ptr<shell::SingleInstance> instance =
      options.start_check ? nullptr : take_place_or_hand_over(options.files, handed_over);
  if (handed_over) return 0;

  shell::install_chinese_translations(app);
  panel::RandomSource random;  // seeded from the clock

  // daynews.dat lives beside the program, or in the user's data folder when
  // the program is installed; that folder may not exist yet.
  const std::filesystem::path folder = shell::app_folders().data_folder;
  if (shell::app_folders().layout == FolderLayout::installed) {
    // A failure shows later as a failed write.
    (void)ensure_folder(folder);
    (void)ensure_folder(shell::app_folders().download_folder);
  }
  // Declared before the main window: the online pages live as long as it.
  const std::unique_ptr<OnlineWiring> online = make_online_wiring(app);

  // The welcome pictures are kept between runs in the cache folder.
  auto* welcome = new shell::WelcomeWindow(online->latest_version_reader(folder),
                                           shell::app_folders().cache_folder / "welcome-pictures");
  welcome->setAttribute(Qt::WA_DeleteOnClose);
  online->attach_to_welcome(*welcome);

  std::unique_ptr<shell::MainWindow> main_window;
  // Files waiting for the main window: opened once the welcome window hands over.
  QStringList pending = options.files;
  const QPointer<shell::WelcomeWindow> welcome_alive = welcome;
  QObject::connect(welcome, &shell::WelcomeWindow::exit_requested, &app,
                   [] { QCoreApplication::exit(0); });
  QObject::connect(welcome, &shell::WelcomeWindow::start_requested, &app, [&] {
    if (main_window) return;
    main_window = std::make_unique<shell::MainWindow>(random);
    online->attach_to_main_window(*main_window);
    QObject::connect(main_window.get(), &shell::MainWindow::exit_requested, &app, [&] {
      // A daily check still running is abandoned, not waited for.
      online->shut_down();
      QCoreApplication::exit(0);
    });
    main_window->show_filling_the_screen();
    // The welcome window goes once the main window exists.
    welcome->close();
    if (!pending.isEmpty())
      QTimer::singleShot(0, main_window.get(),
                         [&] { main_window->open_files(std::exchange(pending, {})); });
  });
  if (instance)
    QObject::connect(instance.get(), &shell::SingleInstance::files_handed, &app,
                     [&](const QStringList& files) {
                       if (main_window) {
                         bring_to_front(main_window.get());
                         if (!files.isEmpty()) main_window->open_files(files);
                       } else {
                         pending += files;
                         if (welcome_alive) bring_to_front(welcome_alive);
                       }
                     });
  // Centred on X11; on Wayland where the compositor puts a new window.
  shell::centre_on_screen(*welcome);
  welcome->show();

  if (options.start_check) end_on_start_check(app, welcome);
  const int status = app.exec();
  main_window.reset();
  return status;
}

}  // namespace numsieve::app
