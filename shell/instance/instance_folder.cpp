/*
 * Chooses the per-user folder from the environment, creates it when missing and accepts it only
 * after checking what is really on disk. instance_key separately makes a display name fit for a
 * file name.
 */
#include "shell/instance/instance_folder.h"

#include <sys/stat.h>
#include <QDir>
#include <QFile>
#include <cerrno>

namespace numsieve::shell {

bool is_private_folder(const QString& path, uid_t user) {
  struct stat st {};
  // lstat looks at a link itself, so a link to a suitable folder is refused too.
  if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return false;
  return S_ISDIR(st.st_mode) && st.st_uid == user && (st.st_mode & 077) == 0;
}

std::optional<QString> make_private_folder(const QString& path, uid_t user) {
  if (path.isEmpty() || !path.startsWith(QLatin1Char('/'))) return std::nullopt;
  // An existing path is no failure yet; the check below decides whether it will do.
  if (::mkdir(QFile::encodeName(path).constData(), 0700) != 0 && errno != EEXIST)
    return std::nullopt;
  if (!is_private_folder(path, user)) return std::nullopt;
  return path;
}

std::optional<QString> instance_folder(uid_t user) {
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  // The result is final: if the subfolder is refused here, the temporary folder is not tried.
  if (runtime.startsWith(QLatin1Char('/')) && is_private_folder(runtime, user))
    return make_private_folder(runtime + QStringLiteral("/numsieve"), user);
  QString temp = qEnvironmentVariable("TMPDIR");
  if (!temp.startsWith(QLatin1Char('/'))) temp = QStringLiteral("/tmp");
  while (temp.size() > 1 && temp.endsWith(QLatin1Char('/'))) temp.chop(1);
  return make_private_folder(temp + QStringLiteral("/numsieve-%1").arg(user), user);
}

QString instance_key(const QString& platform, const QString& display) {
  QString key = platform + QLatin1Char('-') + display;
  for (QChar& c : key) {
    const bool plain = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
                       (c >= u'0' && c <= u'9') || c == u'.' || c == u'-' || c == u'_';
    // For example, "xcb" and ":0" give "xcb-_0".
    if (!plain) c = u'_';
  }
  return key.left(48);
}

}  // namespace numsieve::shell
