// The welcome window's kept pictures: a cache file from an earlier run, which
// may be cut short, damaged or not ours at all. Whatever it holds, reading
// it gives valid pictures or nothing, and pictures read are written back to
// exactly the bytes they came from.

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "shell/welcome/picture_cache.h"

namespace {

namespace fs = std::filesystem;

fs::path scratch(const char* name) {
  return fs::temp_directory_path() / ("numsieve-fuzz-pictures-" + std::to_string(::getpid())) /
         name;
}

std::string bytes_of(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The key the file claims to be under (after the 8-byte mark, a 32-bit
// length), so that the fuzzer reaches the pictures.
std::string claimed_key(std::string_view bytes) {
  std::uint32_t n = 0;
  if (bytes.size() < 12) return "key";
  std::memcpy(&n, bytes.data() + 8, sizeof n);
  if (n > bytes.size() - 12) return "key";
  return std::string(bytes.substr(12, n));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace numsieve::shell;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const fs::path in = scratch("in.cache"), out = scratch("out.cache");
  std::error_code ec;
  fs::create_directories(in.parent_path(), ec);
  std::ofstream(in, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), std::streamsize(bytes.size()));

  const std::string key = claimed_key(bytes);
  const auto pictures = read_picture_cache(in, key);
  if (pictures) {
    FUZZ_CHECK(pictures->size() <= 16);
    for (const QImage& p : *pictures) {
      FUZZ_CHECK(!p.isNull());
      FUZZ_CHECK(p.width() >= 1 && p.width() <= 4096 && p.height() >= 1 && p.height() <= 4096);
      FUZZ_CHECK(p.format() == QImage::Format_RGB32 ||
                 p.format() == QImage::Format_ARGB32_Premultiplied);
    }
    FUZZ_CHECK(write_picture_cache(out, key, *pictures));
    FUZZ_CHECK(bytes_of(out) == bytes);
    // Under another key the same file is not used.
    FUZZ_CHECK(!read_picture_cache(in, key + "x"));
  }
  fs::remove_all(in.parent_path(), ec);
  return 0;
}
