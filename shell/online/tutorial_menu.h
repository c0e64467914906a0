#pragma once
// The pop-up menu "视频教程" of the tutorial button: the day's two video
// tutorials from today's information, and "选号缩水使用教程", which opens the
// player's manual shipped with the program in the desktop's browser (or,
// where the setting tutorial_player names a movie player, plays the
// introductory tutorial movie with it).

#include <QString>
#include <QStringList>
#include <filesystem>
#include <functional>
#include <string>

#include "online/daily_info.h"

class QMenu;

namespace numsieve::shell {

class Desktop;

struct TutorialMenuConfig {
  std::function<online::DailyInfo()> info;  // today's information as it stands
  QString player_command;                   // setting tutorial_player; "" opens the manual
  std::filesystem::path program_folder;     // holds the movie a player's command plays
  std::filesystem::path manual_folder;      // holds the manual's index.html
};

// Replaces the menu's items with "体彩排3今日教程", "福彩3D今日教程" and
// "选号缩水使用教程".
void fill_tutorial_menu(QMenu& menu, Desktop& desk, const TutorialMenuConfig& config);

// Opens the day's video in the browser, or shows the "not yet published" box
// for an address that is not http/https (an empty one included).
void open_today_video(Desktop& desk, const std::string& address);

// "选号缩水使用教程": the manual, unless tutorial_player names a player.
void open_intro_tutorial(Desktop& desk, const TutorialMenuConfig& config);

// Hands the manual's index.html to the desktop's opener (the browser). A
// missing manual, or no program that could open it, is said in a box naming
// the file.
void open_manual(Desktop& desk, const std::filesystem::path& manual_folder);

// Starts the player (`command`: the program and its own arguments, not
// empty) with the movie as one argument more. A missing movie, or a player
// that does not start, is said in a box naming the file.
void play_intro_tutorial(Desktop& desk, QStringList command,
                         const std::filesystem::path& program_folder);

}  // namespace numsieve::shell
