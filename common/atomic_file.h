#pragma once
// Writing a file so that a failure never leaves half of it.
//
// write_file_atomically: the new bytes go to a fresh temporary file in the
// same folder, which is flushed to the disk and then renamed over the old
// file. Whatever fails (a full disk, a read-only folder, a missing
// permission), the old file keeps exactly its old bytes and no temporary is
// left behind.
//
// append_to_file: the bytes are added at the end; when the write or the flush
// fails the file is cut back to its old length (a file that did not exist
// before is removed again).
//
// Both refuse a path that is a symbolic link (the program never writes
// through a link it did not make) and one that is there but is no regular
// file (a device such as /dev/full, a pipe, a folder). Failures are values naming the path and the
// system's reason; Error::os_error keeps the system's error number so that a
// window can say in its own words what went wrong.

#include <sys/types.h>
#include <filesystem>
#include <functional>
#include <string_view>

#include "common/result.h"

namespace numsieve {

struct AtomicWriteOptions {
  // Permissions of a file that did not exist before (the process's umask
  // still applies); a replaced file keeps its own.
  mode_t new_file_mode = 0666;
  // Looks at the written temporary (flushed, under its own name) before it
  // replaces the file: an error keeps the old file and is returned as is.
  // A downloaded file is only put in place once it opens, for instance.
  std::function<Result<Done>(const std::filesystem::path& temp)> check;
};

Result<Done> write_file_atomically(const std::filesystem::path& path, std::string_view bytes,
                                   const AtomicWriteOptions& options = {});

// The same, for a file another library writes by name (a database): `fill`
// gets the temporary's path (an empty file) and writes it; an error from it
// keeps the old file and is returned as is.
Result<Done> replace_file_with(
    const std::filesystem::path& path,
    const std::function<Result<Done>(const std::filesystem::path& temp)>& fill,
    const AtomicWriteOptions& options = {});

enum class AppendOutcome { created, appended };

// `create_only_bytes` are written instead of `bytes` when the file does not
// exist yet (a report file starts with a different layout than what is added
// to it later). The file is created in one step (no file appearing between a
// check and the creation is ever truncated).
Result<AppendOutcome> append_to_file(const std::filesystem::path& path, std::string_view bytes,
                                     std::string_view create_only_bytes);

// Gives the file `from` the name `to` only when nothing is at `to` (no file
// is ever replaced): 0, or the C library's error number why not (EEXIST
// when the name is taken).
int rename_without_replacing(const std::filesystem::path& from, const std::filesystem::path& to);

// The low-level calls the two writers make, replaceable by tests to make a
// write, a flush or a rename fail at a chosen point. Null members use the
// system's own call.
struct FileWriteHooks {
  ssize_t (*write)(int fd, const void* data, size_t size) = nullptr;
  int (*fsync)(int fd) = nullptr;
  int (*rename)(const char* from, const char* to) = nullptr;
};
// Installs `hooks` for the calling process until the returned guard goes.
class ScopedFileWriteHooks {
 public:
  explicit ScopedFileWriteHooks(const FileWriteHooks& hooks);
  ~ScopedFileWriteHooks();
  ScopedFileWriteHooks(const ScopedFileWriteHooks&) = delete;
  ScopedFileWriteHooks& operator=(const ScopedFileWriteHooks&) = delete;

 private:
  FileWriteHooks previous_;
};

}  // namespace numsieve
