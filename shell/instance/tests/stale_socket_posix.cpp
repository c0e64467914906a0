/*
 * Leaves a bound socket file with nobody listening, and sets exact folder modes, so the instance
 * test can stage a crashed run and folders of varied privacy.
 */
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <cstring>

#include "shell/instance/tests/stale_socket.h"

namespace numsieve::shell {

bool stale_sockets_exist() { return true; }

bool make_stale_socket(const QString& path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  const QByteArray p = QFile::encodeName(path);
  if (fd < 0 || p.size() >= qsizetype(sizeof addr.sun_path)) return false;
  std::memcpy(addr.sun_path, p.constData(), size_t(p.size()));
  // bind() creates the file and close() does not remove it, which leaves the stale socket.
  const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  ::close(fd);
  return bound && QFileInfo(path).exists();
}

bool set_folder_mode(const QString& path, int mode) {
  return ::chmod(QFile::encodeName(path).constData(), mode_t(mode)) == 0;
}

}  // namespace numsieve::shell
