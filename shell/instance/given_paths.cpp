/*
 * Turns command-line arguments into absolute, cleaned local paths in the order given, dropping
 * options, empty arguments and file: addresses that are not local, without looking at the disk.
 */
#include "shell/instance/given_paths.h"

#include <QDir>
#include <QUrl>

namespace numsieve::shell {

QStringList given_paths(const QStringList& arguments, const QString& current_folder) {
  QStringList paths;
  bool options = true;
  for (const QString& arg : arguments) {
    if (options && arg == QLatin1String("--")) {
      options = false;
      continue;
    }
    if (options && arg.startsWith(QLatin1Char('-'))) continue;
    if (arg.isEmpty()) continue;
    QString path = arg;
    if (arg.startsWith(QLatin1String("file:"))) {
      const QUrl url(arg);
      if (!url.isLocalFile()) continue;
      path = url.toLocalFile();
    }
    // In the folder /data, "x/../b" becomes "/data/b"; an absolute path ignores the folder.
    paths << QDir::cleanPath(QDir(current_folder).absoluteFilePath(path));
  }
  return paths;
}

}  // namespace numsieve::shell
