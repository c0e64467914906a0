#include "results/import.h"

#include "common/file_bytes.h"
#include "common/gbk.h"

namespace numsieve::results {

std::string_view cut_at_stop_byte(std::string_view bytes) {
  const std::size_t stop = bytes.find_first_of(std::string_view("\0\x1A", 2));
  return stop == std::string_view::npos ? bytes : bytes.substr(0, stop);
}

Result<std::string> decode_import_bytes(std::string_view bytes) {
  const std::string_view text = cut_at_stop_byte(bytes);
  constexpr std::string_view bom = "\xEF\xBB\xBF";
  // A UTF-8 byte-order mark (Notepad writes one) says what the file is; the
  // same bytes often also read as GBK, as nonsense starting with "锘".
  if (text.starts_with(bom) && is_valid_utf8(text)) return std::string(text.substr(bom.size()));
  auto gbk = gbk_to_utf8(text);
  if (gbk) return gbk;
  if (is_valid_utf8(text)) return std::string(text);
  return Error{ErrorCode::encoding, "neither GBK nor UTF-8 text: " + gbk.error().message};
}

Result<std::string> read_import_file(const std::filesystem::path& path) {
  auto bytes = read_file_bytes(path);
  if (!bytes) return bytes.error();
  auto text = decode_import_bytes(*bytes);
  if (!text) return Error{ErrorCode::encoding, path.string() + ": " + text.error().message};
  return text;
}

Result<std::string> import_base_set(const std::filesystem::path& path) {
  // An error leaves the box as it was: emptying it would throw away a pasted
  // or kept-aside base set for nothing.
  return read_import_file(path);
}

}  // namespace numsieve::results
