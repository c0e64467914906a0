#pragma once
// One window per user and display. The first start takes a lock in the
// private folder (instance_folder.h) and listens on a local socket beside
// it; a later start finds the lock taken, hands its files to the socket
// (handover_message.h) and ends, and the running window comes to the front
// and opens them.
//
// The lock is a flock() (Windows: a named mutex) held for the life of the
// first program, so the system lets go of it when that program ends in any
// way, a crash included; whoever takes it next removes the socket left
// behind before listening. Both ends check that the other is the same user
// (SO_PEERCRED; Windows: the pipe's other process and its user), besides the
// folder (the pipe's access list) being the user's alone.

#include <QObject>
#include <QString>
#include <QStringList>
#include <chrono>

#include "shell/instance/instance_folder.h"

class QLocalServer;

namespace numsieve::shell {

class SingleInstance final : public QObject {
  Q_OBJECT
 public:
  // `folder`: see instance_folder.h; `key`: see instance_key. `user` is the
  // only user whose programs may talk to this one (this_user() but in tests).
  SingleInstance(const QString& folder, const QString& key, const UserId& user,
                 QObject* parent = nullptr);
  // Stops listening (the socket file goes) and then lets go of the lock.
  ~SingleInstance() override;

  enum class Role {
    first,        // this program holds the lock and listens
    handed_over,  // the running program took `paths`: this one ends
    alone,        // neither (no private folder, no answer in time): run without
  };
  // Takes the lock and listens, or hands `paths` to the program holding it,
  // waiting at most `wait` for it to listen and answer. Only the first
  // kHandoverMaxFiles paths a message can carry are handed over.
  Role start(const QStringList& paths, std::chrono::milliseconds wait);

  QString socket_path() const { return socket_path_; }
  QString lock_path() const { return lock_path_; }

 signals:
  // A later start handed these files over (none: it only wants the window in
  // front). Emitted from the event loop, never inside the socket's handler.
  void files_handed(const QStringList& paths);

 private:
  void accept_connections();
  void release_lock();

  QString socket_path_;
  QString lock_path_;
  UserId user_;
  qintptr lock_fd_ = -1;
  QLocalServer* server_ = nullptr;
};

// The sending half on its own: connects to `socket_path` (trying again until
// `wait` has passed, for a program that holds the lock but is not listening
// yet), checks that the listener is `user`, sends `paths` and waits for the
// answer. True when the running program took them.
bool hand_over(const QString& socket_path, const QStringList& paths, std::chrono::milliseconds wait,
               const UserId& user);

}  // namespace numsieve::shell
