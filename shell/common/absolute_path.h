#pragma once
// Whether a path names its file from the root: "/..." on Linux; on Windows
// a drive and a root ("C:/...", "C:\...") or a share ("//server/...").

#include <QString>
#include <filesystem>

namespace numsieve::shell {

inline bool is_absolute_path(const QString& path) {
  return !path.isEmpty() && std::filesystem::path(path.toStdU16String()).is_absolute();
}

}  // namespace numsieve::shell
