#pragma once
// The recent-files list of scheme files: newest first, each path once, at
// most kMaxRecentSchemes. Kept in a small UTF-8 text file (one path a line)
// in the program's data folder; a missing or unreadable file is an empty list.
// A line that is not the path of a file the program could open (a damaged
// list, a scheme removed since) is left out of the menu.

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <optional>

namespace numsieve::shell {

inline constexpr int kMaxRecentSchemes = 8;
// No path the program saved comes near this (Linux allows 4096 bytes).
inline constexpr qsizetype kMaxRecentPathBytes = 4096;

// One line of the list file as a path for the menu: an absolute path of at
// most kMaxRecentPathBytes of valid UTF-8 without control characters, naming
// a regular file that can be read. Trailing blanks and CR are dropped.
std::optional<QString> recent_entry(QByteArrayView line);

// `list` with `path` moved (or added) to the front, cut to the maximum.
QStringList with_recent(QStringList list, const QString& path);

QStringList read_recent_schemes(const QString& file);
// False when the file cannot be written (the list is then only kept for this run).
bool write_recent_schemes(const QString& file, const QStringList& list);

}  // namespace numsieve::shell
