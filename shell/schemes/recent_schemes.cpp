/*
 * Treats the recent list as a plain value: the caller reads it from the file, passes it through
 * with_recent for each path used, and writes the whole list back.
 */
#include "shell/schemes/recent_schemes.h"

#include <QFile>
#include <filesystem>

#include "common/atomic_file.h"

namespace numsieve::shell {

QStringList with_recent(QStringList list, const QString& path) {
  // Removing first keeps the path unique: A, B, C with C used becomes C, A, B.
  list.removeAll(path);
  list.prepend(path);
  while (list.size() > kMaxRecentSchemes) list.removeLast();
  return list;
}

QStringList read_recent_schemes(const QString& file) {
  // A missing file has size 0 and then fails to open, which also gives the empty list.
  QFile f(file);
  // The list is a few lines; anything larger is not ours.
  if (f.size() > 64 * 1024 || !f.open(QIODevice::ReadOnly)) return {};
  QStringList list;
  for (const QString& line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
    const QString path = line.trimmed();
    // The first of two equal lines wins, so the newest place is kept.
    if (!path.isEmpty() && !list.contains(path) && list.size() < kMaxRecentSchemes)
      list.append(path);
  }
  return list;
}

bool write_recent_schemes(const QString& file, const QStringList& list) {
  QByteArray bytes;
  for (const QString& path : list) bytes += path.toUtf8() + '\n';
  return write_file_atomically(std::filesystem::path(file.toStdString()),
                               std::string_view(bytes.constData(), std::size_t(bytes.size())))
      .ok();
}

}  // namespace numsieve::shell
