#pragma once
// A folder of a fuzz run's own in the system's temporary folder, removed
// with what it holds when the object goes (a random name, made only when
// nothing is there yet).

#include <filesystem>
#include <random>
#include <string>
#include <system_error>

namespace numsieve::fuzz {

struct ScratchFolder {
  std::filesystem::path dir;
  explicit ScratchFolder(const std::string& prefix) {
    std::random_device rd;
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100 && dir.empty(); ++attempt) {
      std::string name = prefix;
      for (int i = 0; i < 6; ++i) name += kLetters[rd() % 36];
      const std::filesystem::path p = std::filesystem::temp_directory_path() / name;
      std::error_code ec;
      if (std::filesystem::create_directory(p, ec)) dir = p;
    }
  }
  ~ScratchFolder() {
    std::error_code ec;
    if (!dir.empty()) std::filesystem::remove_all(dir, ec);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
};

}  // namespace numsieve::fuzz
