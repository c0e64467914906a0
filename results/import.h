#pragma once
// Reading a base-set file into the 大底 box. The file is read whole; its text
// ends at the first byte 0 or 0x1A (an old end-of-file mark) or at the end of
// the file. The bytes are taken as GBK, the encoding the program writes; bytes
// that are not GBK but are valid UTF-8 (a list pasted on Linux), or valid
// UTF-8 behind a byte-order mark, are taken as UTF-8. Nothing is parsed here:
// numbers are read from the box when a run or keep-aside uses it. A file that
// is not a text of numbers (an executable, a picture, an empty file) is
// refused so that the box keeps what the player had in it.

#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "common/gbk.h"
#include "common/result.h"

namespace numsieve::results {

// Why a file is no text of numbers for the 大底 box, as a value.
enum class ImportFault {
  control_byte,  // a byte below 0x20 (not tab, CR, LF) or 0x7F before the text's end
  not_text,      // neither GBK nor UTF-8 (`encoding` says where, when known)
  no_digit,      // no digit at all, ASCII or full-width
  too_large,     // more than the 大底 box holds (panel::kBaseTextMax)
};
struct ImportProblem {
  ImportFault fault = ImportFault::not_text;
  std::size_t offset = 0;  // control_byte: 0-based offset in the file
  unsigned char byte = 0;
  std::optional<EncodingProblem> encoding;
  std::string path;  // the file, when the refusal names it
};
// English ("PATH: a control character (0x01) at byte 7"); Chinese, the
// reason alone ("第 8 个字节是控制字符 0x01"): the window names the file in
// its own words.
std::string english(const ImportProblem& p);
std::string chinese(const ImportProblem& p);
Error import_error(ImportProblem p);

// The bytes up to (not including) the first 0 or 0x1A byte.
std::string_view cut_at_stop_byte(std::string_view bytes);

// cut_at_stop_byte, then GBK -> UTF-8; when the bytes are not GBK but valid
// UTF-8 they are kept as they are. Valid UTF-8 that starts with a byte-order
// mark is taken as UTF-8 (without the mark) even when it would also read as
// GBK. Bytes that are neither give ErrorCode::encoding naming the first
// offending byte.
Result<std::string> decode_import_bytes(std::string_view bytes);

// The text of a file's bytes, or why they are no text (ErrorCode::encoding,
// message in Chinese): a control byte other than tab, CR and LF before the
// text's end, or bytes that are neither GBK nor UTF-8. Decoded as
// decode_import_bytes does; whether the text holds a digit is not asked.
Result<std::string> text_from_bytes(std::string_view bytes);

// What an import makes of a file's bytes: the text of the box, decoded as
// decode_import_bytes does, or the reason the file is refused
// (ErrorCode::encoding, message in Chinese for the window): a control byte
// other than tab, CR and LF before the text's end ("第 8 个字节是控制字符
// 0x01"), bytes that are neither GBK nor UTF-8, or no digit at all (ASCII or
// full-width).
Result<std::string> import_text_from_bytes(std::string_view bytes);

// Reads a file and takes its text as import_text_from_bytes does
// (ErrorCode::io when it cannot be opened or read, ErrorCode::input when it
// is not a regular file or is larger than `max_bytes`). Error messages start
// with the path.
Result<std::string> read_import_file(
    const std::filesystem::path& path,
    std::size_t max_bytes = std::numeric_limits<std::size_t>::max());

// The import action: the text the 大底 box becomes (the file's text). A file
// that cannot be opened or read (io) or whose bytes cannot be decoded
// (encoding) gives the error, and the window leaves the box as it was and
// says why. A file or text larger than panel::kBaseTextMax is refused
// (ErrorCode::input, "文件太大，大底最多放 16 MB 的文字") before it is read
// where its size shows it.
Result<std::string> import_base_set(const std::filesystem::path& path);

}  // namespace numsieve::results
