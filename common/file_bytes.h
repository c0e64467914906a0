#pragma once
// Reading a whole file into memory, with the failure as a value that names the
// path and the system's reason.

#include <cstddef>
#include <filesystem>
#include <limits>
#include <string>

#include "common/result.h"

namespace numsieve {

// The file's bytes, or ErrorCode::io ("cannot open <path>: <reason>" /
// "cannot read <path>: <reason>"). Only regular files are read: a FIFO, a
// device such as /dev/zero or a directory is refused before anything is read
// (it could block for ever or never end), and so is a file larger than
// `max_bytes`; both are ErrorCode::input naming the path.
Result<std::string> read_file_bytes(
    const std::filesystem::path& path,
    std::size_t max_bytes = std::numeric_limits<std::size_t>::max());

enum class PathKind { missing, regular_file, folder, other };

// What `path` names, a link followed: nothing (or nothing that can be
// asked), a regular file, a folder, or anything else (a device such as
// /dev/zero or NUL, a pipe).
PathKind path_kind(const std::filesystem::path& path);

}  // namespace numsieve
