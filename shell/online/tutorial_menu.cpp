#include "shell/online/tutorial_menu.h"

#include <QAction>
#include <QMenu>
#include <QProcess>
#include <system_error>

#include "online/links.h"
#include "shell/common/text_bridge.h"
#include "shell/online/desktop.h"

namespace numsieve::shell {

void fill_tutorial_menu(QMenu& menu, Desktop& desk, const TutorialMenuConfig& config) {
  menu.clear();
  for (const online::VideoMenuEntry& entry : online::video_menu_entries()) {
    QAction* action = menu.addAction(to_q(entry.text));
    const online::VideoMenuAction what = entry.action;
    QObject::connect(action, &QAction::triggered, &menu, [&desk, config, what] {
      switch (what) {
        case online::VideoMenuAction::pl3_video:
          open_today_video(desk, config.info ? config.info().pl3_video : std::string());
          break;
        case online::VideoMenuAction::f3d_video:
          open_today_video(desk, config.info ? config.info().f3d_video : std::string());
          break;
        case online::VideoMenuAction::intro_tutorial:
          play_intro_tutorial(desk, config.player_command, config.program_folder);
          break;
      }
    });
  }
}

void open_today_video(Desktop& desk, const std::string& address) {
  if (const auto web = online::today_video_address(address)) {
    open_or_show_address(desk, to_q(*web));
    return;
  }
  desk.dialogs().inform(QString::fromUtf8(online::kVideoNotPublishedTitle),
                        QString::fromUtf8(online::kVideoNotPublishedText));
}

void play_intro_tutorial(Desktop& desk, const QString& player_command,
                         const std::filesystem::path& program_folder) {
  QStringList command = QProcess::splitCommand(player_command);
  if (command.isEmpty()) return;
  const std::filesystem::path movie = online::intro_tutorial_movie(program_folder);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(movie, ec)) return;
  const QString program = command.takeFirst();
  // The movie is one argument of its own, never part of a command line.
  command << QString::fromStdU16String(movie.u16string());
  desk.start_program(program, command);
}

}  // namespace numsieve::shell
