/*
 * Turns the recent list into text and back: reading puts each line of the file through
 * recent_entry, and with_recent builds the changed list, which the caller then writes out whole.
 */
#include "shell/schemes/recent_schemes.h"

#include <QFile>
#include <QFileInfo>
#include <filesystem>
#include <string_view>

#include "common/atomic_file.h"
#include "common/gbk.h"
#include "common/utf8_path.h"
#include "shell/common/absolute_path.h"

namespace numsieve::shell {

QStringList with_recent(QStringList list, const QString& path) {
  // Removing first makes a reopened path move instead of repeat: with A to H held, C gives C, A,
  // B, D to H, while a new path pushes H out.
  list.removeAll(path);
  list.prepend(path);
  while (list.size() > kMaxRecentSchemes) list.removeLast();
  return list;
}

std::optional<QString> recent_entry(QByteArrayView line) {
  while (!line.isEmpty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
    line.chop(1);
  if (line.isEmpty() || line.size() > kMaxRecentPathBytes) return std::nullopt;
  // Checked before fromUtf8, which would replace bad bytes and so yield a different path instead
  // of failing.
  if (!is_valid_utf8(std::string_view(line.data(), std::size_t(line.size())))) return std::nullopt;
  // Without the cast, bytes of Chinese names are negative where char is signed and would count as
  // control characters.
  for (const char c : line)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return std::nullopt;
  const QString path = QString::fromUtf8(line);
  if (!is_absolute_path(path)) return std::nullopt;
  const QFileInfo info(path);
  if (!info.isFile() || !info.isReadable()) return std::nullopt;
  return path;
}

QStringList read_recent_schemes(const QString& file) {
  QFile f(file);
  // The list is a few lines; anything larger is not ours.
  if (f.size() > 64 * 1024 || !f.open(QIODevice::ReadOnly)) return {};
  const QByteArray bytes = f.readAll();
  QStringList list;
  for (const QByteArray& line : bytes.split('\n')) {
    const auto path = recent_entry(line);
    // Rejected and repeated lines use up none of the places, and the first of two equal paths
    // keeps its newer position.
    if (path && !list.contains(*path) && list.size() < kMaxRecentSchemes) list.append(*path);
  }
  return list;
}

bool write_recent_schemes(const QString& file, const QStringList& list) {
  QByteArray bytes;
  for (const QString& path : list) bytes += path.toUtf8() + '\n';
  return write_file_atomically(path_from_utf8(file.toStdString()),
                               std::string_view(bytes.constData(), std::size_t(bytes.size())))
      .ok();
}

}  // namespace numsieve::shell
