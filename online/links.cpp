/*
 * Turns entries of the daily file and shipped file names into addresses and paths to open.
 * Addresses are judged by their scheme alone and come back as nullopt when it does not fit; the
 * path functions only join names and do not look whether the file exists.
 */
#include "online/links.h"
#include "common/utf8_path.h"

#include <cctype>

namespace numsieve::online {

namespace {

// Only the text is lowered, so the prefix must be given in lower case.
bool starts_with_nocase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

std::string_view trim_spaces(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

}  // namespace

bool is_web_address(std::string_view address) {
  return starts_with_nocase(address, "http://") || starts_with_nocase(address, "https://");
}

std::optional<std::string> download_entry_address(const std::vector<std::string>& entries, int i) {
  // The lower bound is tested before the cast, which would turn a negative number into a huge one.
  // With 3 entries, 3 reads index 2 and 4 gives nullopt.
  if (i < 1 || static_cast<size_t>(i) > entries.size()) return std::nullopt;
  const std::string& entry = entries[static_cast<size_t>(i) - 1];
  // Without an "&" find returns npos and substr keeps the whole entry.
  std::string address = entry.substr(0, entry.find('&'));
  if (!is_web_address(address)) return std::nullopt;
  return address;
}

const std::array<VideoMenuEntry, 3>& video_menu_entries() {
  static const std::array<VideoMenuEntry, 3> entries = {{
      {"体彩排3今日教程", VideoMenuAction::pl3_video},
      {"福彩3D今日教程", VideoMenuAction::f3d_video},
      {"选号缩水使用教程", VideoMenuAction::intro_tutorial},
  }};
  return entries;
}

std::optional<std::string> today_video_address(std::string_view address) {
  const std::string_view trimmed = trim_spaces(address);
  if (!is_web_address(trimmed)) return std::nullopt;
  return std::string(trimmed);
}

std::filesystem::path manual_index(const std::filesystem::path& manual_folder) {
  return manual_folder / kManualIndexFile;
}

std::filesystem::path intro_tutorial_movie(const std::filesystem::path& program_folder) {
  return program_folder / path_from_utf8(kIntroTutorialFile);
}

}  // namespace numsieve::online
