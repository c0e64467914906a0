#include "app/startup.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "app/online_wiring.h"
#include "common/app_paths.h"
#include "panel/random_source.h"
#include "shell/common/app_info.h"
#include "shell/common/translations.h"
#include "shell/common/window_platform.h"
#include "shell/frame/main_window.h"
#include "shell/welcome/welcome_window.h"

namespace numsieve::app {
namespace {

void print_start_check(const shell::WelcomeWindow& welcome) {
  const auto& f = shell::app_folders();
  std::printf("welcome window shown: %s\n", welcome.windowTitle().toUtf8().constData());
  std::printf("layout: %s\n", f.layout == FolderLayout::installed ? "installed" : "program folder");
  std::printf("resources: %s\ndata: %s\ndownloads: %s\ndocuments: %s\n", f.resource_folder.c_str(),
              f.data_folder.c_str(), f.download_folder.c_str(), f.documents_folder.c_str());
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

}  // namespace

int run_program(QApplication& app, const StartOptions& options) {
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
    main_window->show();
    // The welcome window goes once the main window exists.
    welcome->close();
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
