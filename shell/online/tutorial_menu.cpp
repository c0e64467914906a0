/*
 * Fills a pop-up menu from a list of entries and carries out the item that is clicked. Two actions
 * read a video address from today's information at the moment of the click; the third plays a
 * movie file from the program folder, through the configured player or else the desktop's opener.
 * No state is kept between clicks.
 */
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
  // Makes a refill replace the old items, and their connections, instead of adding a second set.
  menu.clear();
  for (const online::VideoMenuEntry& entry : online::video_menu_entries()) {
    QAction* action = menu.addAction(to_q(entry.text));
    const online::VideoMenuAction what = entry.action;
    // config is copied because the click comes after this function has returned; desk is held by
    // reference and must outlive the menu's items.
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
  const QString title = QStringLiteral("视频教程");
  const std::filesystem::path movie = online::intro_tutorial_movie(program_folder);
  const QString movie_path = QString::fromStdU16String(movie.u16string());
  std::error_code ec;
  // With ec, a file system error counts as "not found" instead of throwing out of a menu click.
  if (!std::filesystem::is_regular_file(movie, ec)) {
    desk.dialogs().inform(title, QStringLiteral("没有找到教程文件：\n%1\n"
                                                "它随软件一起安装；请重新安装软件后再看。")
                                     .arg(movie_path));
    return;
  }
  // Quotes keep a path with spaces together: "my player" --full gives the program my player and
  // the argument --full, to which the movie is added.
  QStringList command = QProcess::splitCommand(player_command);
  if (command.isEmpty()) {
    // No player of its own: the program the desktop plays such files with.
    if (desk.open_local_path(movie_path)) return;
    desk.dialogs().inform(title, QStringLiteral("没有找到能播放教程的程序。\n"
                                                "教程文件是：%1\n"
                                                "请安装能播放它的程序，或在设置 tutorial_player "
                                                "中填写播放程序的命令。")
                                     .arg(movie_path));
    return;
  }
  const QString program = command.takeFirst();
  // The movie is one argument of its own, never part of a command line.
  command << movie_path;
  if (desk.start_program(program, command)) return;
  // Both values go into one arg call, so a "%2" inside the program's name is not taken for the
  // second placeholder.
  desk.dialogs().inform(title, QStringLiteral("无法启动播放程序“%1”（设置 tutorial_player）。\n"
                                              "教程文件是：%2")
                                   .arg(program, movie_path));
}

}  // namespace numsieve::shell
