#pragma once
// Reading a whole file into memory, with the failure as a value that names the
// path and the system's reason.

#include <filesystem>
#include <string>

#include "common/result.h"

namespace numsieve {

// The file's bytes, or ErrorCode::io ("cannot open <path>: <reason>" /
// "cannot read <path>: <reason>").
Result<std::string> read_file_bytes(const std::filesystem::path& path);

}  // namespace numsieve
