#pragma once
// Reading a base-set file into the 大底 box. The file is read whole; its text
// ends at the first byte 0 or 0x1A (an old end-of-file mark) or at the end of
// the file. The bytes are taken as GBK, the encoding the program writes; bytes
// that are not GBK but are valid UTF-8 (a list pasted on Linux), or valid
// UTF-8 behind a byte-order mark, are taken as UTF-8. Nothing is parsed here:
// numbers are read from the box when a run or keep-aside uses it.

#include <filesystem>
#include <string>
#include <string_view>

#include "common/result.h"

namespace numsieve::results {

// The bytes up to (not including) the first 0 or 0x1A byte.
std::string_view cut_at_stop_byte(std::string_view bytes);

// cut_at_stop_byte, then GBK -> UTF-8; when the bytes are not GBK but valid
// UTF-8 they are kept as they are. Valid UTF-8 that starts with a byte-order
// mark is taken as UTF-8 (without the mark) even when it would also read as
// GBK. Bytes that are neither give ErrorCode::encoding naming the first
// offending byte.
Result<std::string> decode_import_bytes(std::string_view bytes);

// Reads and decodes a file (ErrorCode::io when it cannot be opened or read).
Result<std::string> read_import_file(const std::filesystem::path& path);

// The import action: the text the 大底 box becomes (the file's text). A file
// that cannot be opened or read (io) or whose bytes cannot be decoded
// (encoding) gives the error, and the window leaves the box as it was and
// says why.
Result<std::string> import_base_set(const std::filesystem::path& path);

}  // namespace numsieve::results
