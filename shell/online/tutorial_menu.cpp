/*
 * Fills the tutorial menu and carries out what its entries ask for. Choosing an entry goes either
 * to a video's web address or to the introductory tutorial, which a setting sends to the manual or
 * to a movie player. Everything reaches the system through the Desktop passed in, and a road that
 * cannot go on ends in an information box rather than an error for the caller.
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
namespace {

// Goes through UTF-16, so Chinese folder names survive whatever the narrow encoding of the system
// is.
QString path_text(const std::filesystem::path& p) {
  return QString::fromStdU16String(p.u16string());
}

// The error_code overload does not throw on a file system error: a path that cannot be examined
// counts as missing.
bool is_file(const std::filesystem::path& p) {
  std::error_code ec;
  return std::filesystem::is_regular_file(p, ec);
}

}  // namespace

void fill_tutorial_menu(QMenu& menu, Desktop& desk, const TutorialMenuConfig& config) {
  // Deletes the actions the menu owns and their connections with them, so filling it again leaves
  // no duplicates.
  menu.clear();
  for (const online::VideoMenuEntry& entry : online::video_menu_entries()) {
    QAction* action = menu.addAction(to_q(entry.text));
    const online::VideoMenuAction what = entry.action;
    // The config is copied because the handler outlives this call, but `desk` is held by reference
    // and must outlive the menu's actions. `config.info` is called at the click, so the address is
    // the one known then, not when the menu was filled.
    QObject::connect(action, &QAction::triggered, &menu, [&desk, config, what] {
      switch (what) {
        case online::VideoMenuAction::pl3_video:
          open_today_video(desk, config.info ? config.info().pl3_video : std::string());
          break;
        case online::VideoMenuAction::f3d_video:
          open_today_video(desk, config.info ? config.info().f3d_video : std::string());
          break;
        case online::VideoMenuAction::intro_tutorial: open_intro_tutorial(desk, config); break;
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

void open_intro_tutorial(Desktop& desk, const TutorialMenuConfig& config) {
  // A command of spaces only names no player either.
  QStringList command = QProcess::splitCommand(config.player_command);
  if (command.isEmpty())
    open_manual(desk, config.manual_folder);
  else
    play_intro_tutorial(desk, std::move(command), config.program_folder);
}

void open_manual(Desktop& desk, const std::filesystem::path& manual_folder) {
  const QString title = QStringLiteral("使用说明书");
  const std::filesystem::path index = online::manual_index(manual_folder);
  const QString index_path = path_text(index);
  // Checked before opening, so that a missing manual and a missing browser get different advice.
  if (!is_file(index)) {
    desk.dialogs().inform(title, QStringLiteral("没有找到使用说明书：\n%1\n"
                                                "它随软件一起安装；请重新安装软件后再看。")
                                     .arg(index_path));
    return;
  }
  if (desk.open_local_path(index_path)) return;
  desk.dialogs().inform(title, QStringLiteral("没有找到能打开使用说明书的程序（网页浏览器）。\n"
                                              "说明书是：%1\n"
                                              "请安装网页浏览器，再用它打开这个文件。")
                                   .arg(index_path));
}

void play_intro_tutorial(Desktop& desk, QStringList command,
                         const std::filesystem::path& program_folder) {
  const QString title = QStringLiteral("视频教程");
  const std::filesystem::path movie = online::intro_tutorial_movie(program_folder);
  const QString movie_path = path_text(movie);
  if (!is_file(movie)) {
    // The movie is the player's own: no package carries one.
    desk.dialogs().inform(title,
                          QStringLiteral("没有找到教程文件：\n%1\n"
                                         "设置 tutorial_player 中填写了播放程序，"
                                         "教程影片要放在上面这个位置。\n"
                                         "清空这项设置后，这一项打开随软件安装的使用说明书。")
                              .arg(movie_path));
    return;
  }
  // takeFirst needs a non-empty list, which open_intro_tutorial ensures. For example, {"player",
  // "--full"} becomes the program "player" with the arguments "--full" and the movie's path.
  const QString program = command.takeFirst();
  // The movie is one argument of its own, never part of a command line.
  command << movie_path;
  if (desk.start_program(program, command)) return;
  // Both values go into one arg call: chained calls would also replace a "%2" inside the program's
  // name.
  desk.dialogs().inform(title, QStringLiteral("无法启动播放程序“%1”（设置 tutorial_player）。\n"
                                              "教程文件是：%2")
                                   .arg(program, movie_path));
}

}  // namespace numsieve::shell
