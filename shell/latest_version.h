#pragma once
// The newest version number named by the stored daily file (field 新版本号),
// read when the welcome window is created. Empty when the file cannot be
// opened, or when this build has no online part.

#include <filesystem>
#include <string>

namespace numsieve::shell {

std::string read_latest_version(const std::filesystem::path& program_folder);

}  // namespace numsieve::shell
