#include "results/import.h"

#include <cstdio>

#include "common/file_bytes.h"
#include "common/gbk.h"
#include "panel/panel_state.h"

namespace numsieve::results {

std::string english(const ImportProblem& p) {
  char hex[8];
  std::snprintf(hex, sizeof hex, "0x%02X", p.byte);
  std::string why;
  switch (p.fault) {
    case ImportFault::control_byte:
      why = "a control character (" + std::string(hex) + ") at byte " + std::to_string(p.offset);
      break;
    case ImportFault::not_text:
      why = "neither GBK nor UTF-8 text";
      if (p.encoding) why += ": " + english(*p.encoding);
      break;
    case ImportFault::no_digit: why = "no digit in the file"; break;
    case ImportFault::too_large:
      why = "larger than the " + std::to_string(panel::kBaseTextMax / (1024 * 1024)) +
            " MB of text a 大底 holds";
      break;
  }
  return p.path.empty() ? why : p.path + ": " + why;
}

std::string chinese(const ImportProblem& p) {
  char hex[8];
  std::snprintf(hex, sizeof hex, "0x%02X", p.byte);
  switch (p.fault) {
    case ImportFault::control_byte:
      // The offset counts from 0; a reader counts the first byte as the 1st.
      return "第 " + std::to_string(p.offset + 1) + " 个字节是控制字符 " + hex;
    case ImportFault::not_text:
      return "既不是 GBK 也不是 UTF-8 文本" +
             (p.encoding ? "（" + chinese(*p.encoding) + "）" : "");
    case ImportFault::no_digit: return "文件里没有任何数字";
    case ImportFault::too_large:
      return "文件太大，大底最多放 " + std::to_string(panel::kBaseTextMax / (1024 * 1024)) +
             " MB 的文字";
  }
  return {};
}

Error import_error(ImportProblem p) {
  const ErrorCode code = p.fault == ImportFault::too_large ? ErrorCode::input : ErrorCode::encoding;
  return problem_error(code, std::move(p));
}

namespace {

// The same refusal, naming the file it came from.
Error with_path(const Error& e, const std::filesystem::path& path) {
  if (const auto* p = e.problem_as<ImportProblem>()) {
    ImportProblem named = *p;
    named.path = path.string();
    return import_error(std::move(named));
  }
  return e;
}

}  // namespace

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
  ImportProblem p{ImportFault::not_text};
  if (const auto* inner = gbk.error().problem_as<EncodingProblem>()) p.encoding = *inner;
  return import_error(std::move(p));
}

namespace {

bool is_control_byte(unsigned char c) {
  return (c < 0x20 && c != '\t' && c != '\r' && c != '\n') || c == 0x7F;
}

// An ASCII digit, or a full-width one (U+FF10..U+FF19, EF BC 90..99 in UTF-8).
bool has_digit(std::string_view utf8) {
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const char c = utf8[i];
    if (c >= '0' && c <= '9') return true;
    if (c == '\xEF' && i + 2 < utf8.size() && utf8[i + 1] == '\xBC' && utf8[i + 2] >= '\x90' &&
        utf8[i + 2] <= '\x99')
      return true;
  }
  return false;
}

}  // namespace

Result<std::string> text_from_bytes(std::string_view bytes) {
  // Control bytes are never part of a GBK or UTF-8 character, so they are
  // looked for in the file's own bytes and reported at the file's offset.
  const std::string_view text = cut_at_stop_byte(bytes);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (is_control_byte(c)) {
      ImportProblem p{ImportFault::control_byte};
      p.offset = i;
      p.byte = c;
      return import_error(std::move(p));
    }
  }
  return decode_import_bytes(bytes);
}

Result<std::string> import_text_from_bytes(std::string_view bytes) {
  auto text = text_from_bytes(bytes);
  if (text && !has_digit(*text)) return import_error({ImportFault::no_digit});
  return text;
}

Result<std::string> read_import_file(const std::filesystem::path& path, std::size_t max_bytes) {
  auto bytes = read_file_bytes(path, max_bytes);
  if (!bytes) return bytes.error();
  auto text = import_text_from_bytes(*bytes);
  if (!text) return with_path(text.error(), path);
  return text;
}

Result<std::string> import_base_set(const std::filesystem::path& path) {
  // An error leaves the box as it was: emptying it would throw away a pasted
  // or kept-aside base set for nothing.
  namespace fs = std::filesystem;
  const auto too_large = [&path] {
    ImportProblem p{ImportFault::too_large};
    p.path = path.string();
    return import_error(std::move(p));
  };
  std::error_code ec;
  if (fs::is_regular_file(path, ec) && fs::file_size(path, ec) > panel::kBaseTextMax && !ec)
    return too_large();
  auto text = read_import_file(path, panel::kBaseTextMax);
  // GBK text grows by half when it becomes UTF-8; the cap is on the box's text.
  if (text && text->size() > panel::kBaseTextMax) return too_large();
  return text;
}

}  // namespace numsieve::results
