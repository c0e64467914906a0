#include "shell/instance/single_instance.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QTimer>
#include <cerrno>
#include <memory>
#include <optional>

#include "shell/instance/handover_message.h"
#include "shell/instance/instance_system.h"

namespace numsieve::shell {
namespace {

// How long a connection may take to deliver its message.
constexpr int kReceiveMillis = 3000;

}  // namespace

SingleInstance::SingleInstance(const QString& folder, const QString& key, const UserId& user,
                               QObject* parent)
    : QObject(parent),
      socket_path_(folder + QStringLiteral("/instance-") + key),
      lock_path_(folder + QStringLiteral("/instance-") + key + QStringLiteral(".lock")),
      user_(user) {}

SingleInstance::~SingleInstance() {
  if (server_) server_->close();
  release_lock();
}

void SingleInstance::release_lock() {
  release_instance_lock(lock_fd_);
  lock_fd_ = -1;
}

SingleInstance::Role SingleInstance::start(const QStringList& paths,
                                           std::chrono::milliseconds wait) {
  bool held = false;
  const qintptr lock = take_instance_lock(lock_path_, held);
  if (lock < 0) {
    if (!held) return Role::alone;
    // What one message can carry: a path no message can hold names no file
    // the program could open, and past the first kHandoverMaxFiles the
    // window would only list the files as not opened.
    QStringList sent;
    for (const QString& p : paths)
      if (sent.size() < kHandoverMaxFiles && encode_handover({p})) sent << p;
    if (sent.size() != paths.size())
      qWarning("numsieve: %lld of the files given are not handed over",
               static_cast<long long>(paths.size() - sent.size()));
    return hand_over(socket_path_, sent, wait, user_) ? Role::handed_over : Role::alone;
  }
  lock_fd_ = lock;
  // Holding the lock, nothing else listens here: a socket left by a program
  // that ended without closing it is stale.
  QLocalServer::removeServer(socket_path_);
  server_ = new QLocalServer(this);
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  if (!server_->listen(socket_path_)) {
    delete server_;
    server_ = nullptr;
    release_lock();
    return Role::alone;
  }
  connect(server_, &QLocalServer::newConnection, this, &SingleInstance::accept_connections);
  return Role::first;
}

void SingleInstance::accept_connections() {
  while (QLocalSocket* socket = server_->nextPendingConnection()) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    if (peer_user(socket->socketDescriptor()) != user_ || user_.isEmpty()) {
      socket->abort();
      socket->deleteLater();
      continue;
    }
    QTimer::singleShot(kReceiveMillis, socket, [socket] {
      socket->abort();
      socket->deleteLater();
    });
    auto received = std::make_shared<QByteArray>();
    const auto take = [this, socket, received] {
      // Never more than one byte past the largest message: that one byte
      // already makes it malformed.
      received->append(socket->read(kHandoverMaxBytes + 1 - received->size()));
      HandoverParse parsed = parse_handover(*received);
      if (parsed.status == HandoverParse::Status::incomplete) return;
      if (parsed.status == HandoverParse::Status::malformed) {
        socket->abort();
        socket->deleteLater();
        return;
      }
      socket->write(kHandoverReply.data(), kHandoverReply.size());
      socket->flush();
      socket->disconnectFromServer();
      // Queued: opening the files may show boxes with event loops of their
      // own, which must not run inside this socket's handler.
      QTimer::singleShot(0, this,
                         [this, paths = std::move(parsed.paths)] { emit files_handed(paths); });
    };
    connect(socket, &QLocalSocket::readyRead, this, take);
    if (socket->bytesAvailable() > 0) take();
  }
}

bool hand_over(const QString& socket_path, const QStringList& paths, std::chrono::milliseconds wait,
               const UserId& user) {
  const std::optional<QByteArray> message = encode_handover(paths);
  if (!message) return false;
  const QDeadlineTimer deadline(wait);
  QLocalSocket socket;
  for (;;) {
    socket.connectToServer(socket_path);
    if (socket.waitForConnected(int(std::max<qint64>(deadline.remainingTime(), 0)))) break;
    socket.abort();
    if (deadline.hasExpired()) return false;
    QThread::msleep(50);
  }
  if (user.isEmpty() || peer_user(socket.socketDescriptor()) != user) return false;
  socket.write(*message);
  QByteArray answer;
  while (answer.size() < kHandoverReply.size()) {
    if (socket.bytesToWrite() > 0)
      socket.waitForBytesWritten(int(std::max<qint64>(deadline.remainingTime(), 0)));
    if (socket.bytesAvailable() == 0 &&
        !socket.waitForReadyRead(int(std::max<qint64>(deadline.remainingTime(), 0))))
      return false;
    answer += socket.read(kHandoverReply.size() - answer.size());
  }
  return answer == kHandoverReply;
}

}  // namespace numsieve::shell
