#pragma once
// The pop-up menu "视频教程" of the tutorial button: the day's two video
// tutorials from today's information and the introductory tutorial, played
// by the player command of the settings (by default the desktop's opener).

#include <QString>
#include <filesystem>
#include <functional>
#include <string>

#include "online/daily_info.h"

class QMenu;

namespace numsieve::shell {

class Desktop;

struct TutorialMenuConfig {
  std::function<online::DailyInfo()> info;  // today's information as it stands
  QString player_command;                   // setting tutorial_player; "" plays nothing
  std::filesystem::path program_folder;     // holds the tutorial movie
};

// Replaces the menu's items with "体彩排3今日教程", "福彩3D今日教程" and
// "选号缩水使用教程".
void fill_tutorial_menu(QMenu& menu, Desktop& desk, const TutorialMenuConfig& config);

// Opens the day's video in the browser, or shows the "not yet published" box
// for an address that is not http/https (an empty one included).
void open_today_video(Desktop& desk, const std::string& address);

// Starts the player with the movie as its one argument; with no player set,
// hands the movie to the desktop's opener. A missing movie, or no program
// that could play it, is said in a box naming the file.
void play_intro_tutorial(Desktop& desk, const QString& player_command,
                         const std::filesystem::path& program_folder);

}  // namespace numsieve::shell
