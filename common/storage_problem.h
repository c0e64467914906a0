#pragma once
// A file or folder that could not be opened, read, created or written, as a
// value: what was tried, on which path, and why (the system's error number,
// or one of the program's own refusals). Worded in English for the command
// line ("cannot write PATH: No space left on device") and in Chinese for the
// window ("无法写入文件“PATH”：磁盘空间不足。").

#include <cstdint>
#include <string>

#include "common/result.h"

namespace numsieve {

enum class StorageAction { open, read, create, write, create_folder };

enum class StorageFault {
  system,              // os_error says why (0: the system gave no number)
  symbolic_link,       // a link at the name: nothing is written through one
  not_a_regular_file,  // a folder, a device, a pipe at the name
  not_a_file_name,     // the name ends in a folder or is empty
  larger_than,         // more than `limit` bytes
};

struct StorageProblem {
  StorageAction action = StorageAction::open;
  StorageFault fault = StorageFault::system;
  std::string path;
  int os_error = 0;
  // The English reason when it is not the system's text for os_error (a
  // database's own words, say); empty for that text.
  std::string english_reason;
  std::uint64_t limit = 0;
};

std::string english(const StorageProblem& p);
std::string chinese(const StorageProblem& p);

// The reason alone, in Chinese ("磁盘空间不足"), for a message that names the
// file in its own words.
std::string chinese_reason(const StorageProblem& p);

// The Chinese words for a C library error number ("没有权限").
std::string errno_chinese(int err);

// The error of a storage problem: ErrorCode::io, or input for the refusals
// that no retry mends (not a regular file, not a file name, too large).
Error storage_error(StorageProblem p);
// The usual case: `action` on `path` failed with the system's `err`.
Error storage_error(StorageAction action, const std::string& path, int err);

}  // namespace numsieve
