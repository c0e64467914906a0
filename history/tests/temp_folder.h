#pragma once
// A fresh folder under the system's temporary folder, removed with its
// contents at the end of the test. Named after the process and a counter, so
// test programs running side by side never share one.
#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "common/testing/test_platform.h"

namespace numsieve::history::testing {

class TempFolder {
 public:
  TempFolder() {
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("numsieve-history-" + std::to_string(test_platform::process_id()) + "-" +
             std::to_string(counter++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path file(std::string_view name, std::string_view bytes) const {
    const auto p = path_ / std::string(name);
    std::ofstream(p, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    return p;
  }

 private:
  std::filesystem::path path_;
};

// `text` with every "DIR" made the folder `dir`: "DIR/h.db" reads as the
// system writes the path of dir / "h.db" (a backslash on Windows).
inline std::string with_dir(std::string text, const std::filesystem::path& dir) {
  const std::string folder = dir.string();
  for (auto at = text.find("DIR"); at != std::string::npos; at = text.find("DIR", at)) {
    text.replace(at, 3, folder);
    at += folder.size();
    for (; at < text.size() && text[at] != ' ' && text[at] != ':' && text[at] != '"' &&
           static_cast<unsigned char>(text[at]) < 0x80;
         ++at)
      if (text[at] == '/') text[at] = static_cast<char>(std::filesystem::path::preferred_separator);
  }
  return text;
}

}  // namespace numsieve::history::testing
