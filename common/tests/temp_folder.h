/*
 * Gives a test its own randomly numbered directory under the system temp path, for as long as the
 * object lives.
 */
#pragma once
// A fresh scratch folder, removed with what it holds.

#include <filesystem>
#include <random>
#include <string>
#include <system_error>

namespace numsieve {

class TempFolder {
 public:
  TempFolder() {
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() / ("atomic-file-" + std::to_string(rd()));
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ec;
    // Owner rights come back first, because entries of a folder a test made read-only could not be
    // deleted.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace numsieve
