#pragma once
// The newest version number named by the stored daily file (field 新版本号),
// read when the welcome window is created. Empty when the file cannot be
// opened.

#include <atomic>
#include <filesystem>
#include <string>
#include <string_view>

namespace numsieve::shell {

// 新版本号 of the daily file at `path`, opened with `password`; "" when the
// file is missing, does not open with the password, is refused (a layout
// the program does not write, too large, too slow: online/daily_file.h),
// is stopped by `stop`, or has no such field.
std::string read_latest_version(const std::filesystem::path& path, std::string_view password,
                                const std::atomic<bool>* stop = nullptr);

// The same for "daynews.dat" in `data_folder` (the program's folder, or the
// user's data folder when installed), with the password of the program's
// settings (built-in default unless the settings file names another). The
// welcome window runs it on a thread of its own.
std::string read_latest_version_at_start(const std::filesystem::path& data_folder,
                                         const std::atomic<bool>& stop);

}  // namespace numsieve::shell
