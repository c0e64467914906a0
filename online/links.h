// Web addresses from the daily file (download entries, the day's videos) and
// the tutorial menu. The daily file may carry any text as an address; only
// http and https addresses are ever opened.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace numsieve::online {

// Starts with "http://" or "https://" (scheme in any case).
bool is_web_address(std::string_view address);

// The address of download entry `i` (1-3): the part before the first "&",
// when the entry exists and that part is an http/https address.
std::optional<std::string> download_entry_address(const std::vector<std::string>& entries, int i);

// The popup menu "视频教程", in order.
enum class VideoMenuAction { pl3_video, f3d_video, intro_tutorial };
struct VideoMenuEntry {
  std::string_view text;
  VideoMenuAction action;
};
const std::array<VideoMenuEntry, 3>& video_menu_entries();
inline constexpr const char* kVideoMenuTitle = "视频教程";

// The day's video: the address trimmed of spaces when it is http/https;
// nullopt means "show kVideoNotPublishedText" (an empty address included).
std::optional<std::string> today_video_address(std::string_view address);
inline constexpr const char* kVideoNotPublishedText =
    "今日视频尚未发布，软件自动更新视频，请稍等.....";
inline constexpr const char* kVideoNotPublishedTitle = "友情提示";

// "选号缩水使用教程" opens the player's manual, HTML shipped with the program
// (manual/index.html, AppFolders::manual_folder), in the desktop's browser.
inline constexpr const char* kManualIndexFile = "index.html";
std::filesystem::path manual_index(const std::filesystem::path& manual_folder);

// Only where the setting tutorial_player names a movie player does the item
// play the introductory tutorial movie instead: a Flash movie of the
// player's own, in the folder of the shipped files (no package carries one).
inline constexpr const char* kIntroTutorialFile = "选号缩水入门教程.swf";
std::filesystem::path intro_tutorial_movie(const std::filesystem::path& program_folder);

}  // namespace numsieve::online
