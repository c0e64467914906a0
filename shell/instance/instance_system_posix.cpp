/*
 * Tells on Linux who the user is, which folder is theirs alone, who is at the other end of a
 * socket and whether another program holds the lock. instance_folder picks a path from the
 * environment and hands it to make_private_folder, which creates it if needed and then checks it
 * with is_private_folder. User ids are decimal strings throughout, so they are compared as text.
 */
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include "shell/instance/instance_folder.h"
#include "shell/instance/instance_system.h"

// One window per user on Linux: the user id, a folder only the user can
// reach, flock() on a file in it, the peer's user of a local socket
// (SO_PEERCRED).

#include <QDir>
#include <QFile>
#include <cerrno>

namespace numsieve::shell {

UserId this_user() { return QString::number(::getuid()); }

bool is_private_folder(const QString& path, const UserId& user) {
  struct stat st {};
  // lstat looks at a link itself, so a link to a folder fails the S_ISDIR test.
  if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return false;
  return S_ISDIR(st.st_mode) && QString::number(st.st_uid) == user && (st.st_mode & 077) == 0;
}

std::optional<QString> make_private_folder(const QString& path, const UserId& user) {
  if (path.isEmpty() || !path.startsWith(QLatin1Char('/'))) return std::nullopt;
  // A path that exists already is no failure; the check below decides whether it will do.
  if (::mkdir(QFile::encodeName(path).constData(), 0700) != 0 && errno != EEXIST)
    return std::nullopt;
  if (!is_private_folder(path, user)) return std::nullopt;
  return path;
}

std::optional<QString> instance_folder(const UserId& user) {
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (runtime.startsWith(QLatin1Char('/')) && is_private_folder(runtime, user))
    return make_private_folder(runtime + QStringLiteral("/numsieve"), user);
  QString temp = qEnvironmentVariable("TMPDIR");
  if (!temp.startsWith(QLatin1Char('/'))) temp = QStringLiteral("/tmp");
  while (temp.size() > 1 && temp.endsWith(QLatin1Char('/'))) temp.chop(1);
  return make_private_folder(temp + QStringLiteral("/numsieve-%1").arg(user), user);
}

UserId peer_user(qintptr fd) {
  struct ucred cred {};
  socklen_t size = sizeof cred;
  if (fd < 0 || ::getsockopt(int(fd), SOL_SOCKET, SO_PEERCRED, &cred, &size) != 0) return {};
  return QString::number(cred.uid);
}

qintptr take_instance_lock(const QString& lock_path, bool& held) {
  held = false;
  const int fd = ::open(QFile::encodeName(lock_path).constData(),
                        O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return -1;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Any other error leaves `held` false. errno is read before close, which may change it.
    held = errno == EWOULDBLOCK;
    ::close(fd);
    return -1;
  }
  return fd;
}

void release_instance_lock(qintptr lock) {
  // Closing the descriptor gives up the flock; the file itself stays.
  if (lock >= 0) ::close(int(lock));
}

}  // namespace numsieve::shell
