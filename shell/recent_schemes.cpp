/*
 * Keeps a short list of paths, newest first, as UTF-8 text with one path per line.
 */
#include "shell/recent_schemes.h"

#include <QFile>
#include <QSaveFile>

namespace numsieve::shell {

QStringList with_recent(QStringList list, const QString& path) {
  // Removing first turns a repeat into a move: B added to A, B, C gives B, A, C.
  list.removeAll(path);
  list.prepend(path);
  while (list.size() > kMaxRecentSchemes) list.removeLast();
  return list;
}

QStringList read_recent_schemes(const QString& file) {
  QFile f(file);
  // The list is a few lines; anything larger is not ours.
  if (f.size() > 64 * 1024 || !f.open(QIODevice::ReadOnly)) return {};
  QStringList list;
  for (const QString& line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
    // Trimming also drops the carriage return of a CRLF line.
    const QString path = line.trimmed();
    if (!path.isEmpty() && !list.contains(path) && list.size() < kMaxRecentSchemes) list.append(path);
  }
  return list;
}

bool write_recent_schemes(const QString& file, const QStringList& list) {
  QSaveFile f(file);
  if (!f.open(QIODevice::WriteOnly)) return false;
  for (const QString& path : list) f.write(path.toUtf8() + '\n');
  // The old file is replaced only here; after a failed write, commit returns false and leaves it
  // untouched.
  return f.commit();
}

}  // namespace numsieve::shell
