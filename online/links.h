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

// The introductory tutorial movie in the program's folder; it is played by
// the command of the setting tutorial_player (none: the desktop's opener).
inline constexpr const char* kIntroTutorialFile = "选号缩水入门教程.swf";
std::filesystem::path intro_tutorial_movie(const std::filesystem::path& program_folder);

}  // namespace numsieve::online
