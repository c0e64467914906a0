#include "results/import.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "results/gbk.h"

namespace numsieve::results {

std::string_view cut_at_stop_byte(std::string_view bytes) {
  const std::size_t stop = bytes.find_first_of(std::string_view("\0\x1A", 2));
  return stop == std::string_view::npos ? bytes : bytes.substr(0, stop);
}

Result<std::string> decode_import_bytes(std::string_view bytes) {
  const std::string_view text = cut_at_stop_byte(bytes);
  auto gbk = gbk_to_utf8(text);
  if (gbk) return gbk;
  if (is_valid_utf8(text)) {
    constexpr std::string_view bom = "\xEF\xBB\xBF";
    return std::string(text.starts_with(bom) ? text.substr(bom.size()) : text);
  }
  return Error{ErrorCode::encoding, "neither GBK nor UTF-8 text: " + gbk.error().message};
}

Result<std::string> read_import_file(const std::filesystem::path& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return Error{ErrorCode::io, "cannot open " + path.string() + ": " + std::strerror(errno)};
  std::string bytes;
  char buf[65536];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
  const bool failed = std::ferror(f) != 0;
  const int read_errno = errno;
  std::fclose(f);
  if (failed) return Error{ErrorCode::io, "cannot read " + path.string() + ": " + std::strerror(read_errno)};
  auto text = decode_import_bytes(bytes);
  if (!text) return Error{ErrorCode::encoding, path.string() + ": " + text.error().message};
  return text;
}

Result<Done> import_base_set(panel::PanelModel& model, const std::filesystem::path& path) {
  auto text = read_import_file(path);
  if (!text) {
    if (text.error().code == ErrorCode::io) model.set_base(std::string());
    return text.error();
  }
  model.set_base(std::move(text).value());
  return Done{};
}

}  // namespace numsieve::results
