#pragma once
// The recent-files list of scheme files: newest first, each path once, at
// most kMaxRecentSchemes. Kept in a small UTF-8 text file (one path a line)
// in the program's data folder; a missing or unreadable file is an empty list.

#include <QString>
#include <QStringList>

namespace numsieve::shell {

inline constexpr int kMaxRecentSchemes = 8;

// `list` with `path` moved (or added) to the front, cut to the maximum.
QStringList with_recent(QStringList list, const QString& path);

QStringList read_recent_schemes(const QString& file);
// False when the file cannot be written (the list is then only kept for this run).
bool write_recent_schemes(const QString& file, const QStringList& list);

}  // namespace numsieve::shell
