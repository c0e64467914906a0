// numsieve: start-up. Seeds the random generator from the clock, shows the
// welcome window and runs the window loop until the program ends.
//
// `numsieve --version` prints the version and ends without opening a window.
// `--start-check` (for the install test, not for users) prints the folders
// this run uses once the welcome window is on screen and ends with status 0,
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
  if (numsieve::shell::app_folders().layout == numsieve::FolderLayout::installed)
    (void)numsieve::ensure_folder(folder);  // a failure shows later as a failed write
  auto* welcome = new numsieve::shell::WelcomeWindow(
      [folder] { return numsieve::shell::read_latest_version_at_start(folder); });
  welcome->setAttribute(Qt::WA_DeleteOnClose);

  std::unique_ptr<numsieve::shell::MainWindow> main_window;
  QObject::connect(welcome, &numsieve::shell::WelcomeWindow::exit_requested, &app,
                   [] { QCoreApplication::exit(0); });
  QObject::connect(welcome, &numsieve::shell::WelcomeWindow::start_requested, &app, [&] {
    if (main_window) return;
    main_window = std::make_unique<numsieve::shell::MainWindow>(random);
    QObject::connect(main_window.get(), &numsieve::shell::MainWindow::exit_requested, &app,
                     [] { QCoreApplication::exit(0); });
    main_window->show();
    // The welcome window goes once the main window exists.
    welcome->close();
  });
  welcome->move(welcome->screen()->geometry().center() - welcome->rect().center());
  welcome->show();

  if (start_check) {
    auto* poll = new QTimer(&app);
    QObject::connect(poll, &QTimer::timeout, &app, [welcome] {
      if (!welcome->isVisible() || !welcome->start_button()->isVisible()) return;
      print_start_check(*welcome);
      QCoreApplication::exit(0);
    });
    poll->start(50);
    QTimer::singleShot(20000, &app, [] {
      std::fprintf(stderr, "numsieve: the welcome window did not appear\n");
      QCoreApplication::exit(1);
    });
  }
  const int status = app.exec();
  main_window.reset();
  return status;
}
