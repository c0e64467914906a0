#include <windows.h>

#include <sddl.h>

#include <string>

#include "shell/instance/instance_folder.h"
#include "shell/instance/instance_system.h"

// One window per user on Windows: the user is the security identifier of
// the process's token; the place is a named mutex of the log-on session
// (Local\...), which the system frees when its holder ends in any way; the
// socket is QLocalServer's named pipe, which with UserAccessOption only this
// user may open; and both ends ask the system which process holds the other
// end of the pipe and compare its user.

namespace numsieve::shell {
namespace {

UserId user_of_process(HANDLE process) {
  HANDLE token = nullptr;
  if (!::OpenProcessToken(process, TOKEN_QUERY, &token)) return {};
  DWORD size = 0;
  ::GetTokenInformation(token, TokenUser, nullptr, 0, &size);
  std::string buffer(size, '\0');
  UserId user;
  LPWSTR sid = nullptr;
  if (::GetTokenInformation(token, TokenUser, buffer.data(), size, &size) &&
      ::ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid, &sid)) {
    user = QString::fromWCharArray(sid);
    ::LocalFree(sid);
  }
  ::CloseHandle(token);
  return user;
}

UserId user_of_process_id(ULONG pid) {
  const HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
  if (!process) return {};
  UserId user = user_of_process(process);
  ::CloseHandle(process);
  return user;
}

// A kernel object's name takes no backslash after its namespace.
std::wstring object_name(const QString& path) {
  QString name = path;
  name.replace(QLatin1Char('\\'), QLatin1Char('/'));
  return L"Local\\" + name.toStdWString();
}

}  // namespace

UserId this_user() { return user_of_process(::GetCurrentProcess()); }

// No folder holds the pipe or the mutex: their names carry the user and the
// session, and their access is the user's alone.
bool is_private_folder(const QString& path, const UserId& user) {
  return !user.isEmpty() && path.contains(user);
}

std::optional<QString> make_private_folder(const QString& path, const UserId& user) {
  if (!is_private_folder(path, user)) return std::nullopt;
  return path;
}

std::optional<QString> instance_folder(const UserId& user) {
  if (user.isEmpty()) return std::nullopt;
  DWORD session = 0;
  ::ProcessIdToSessionId(::GetCurrentProcessId(), &session);
  return QStringLiteral("numsieve-%1-s%2").arg(user).arg(session);
}

UserId peer_user(qintptr socket_descriptor) {
  const auto pipe = reinterpret_cast<HANDLE>(socket_descriptor);
  if (!pipe || pipe == INVALID_HANDLE_VALUE) return {};
  // The end we are not: a server asks for its client, a client for its server.
  const DWORD self = ::GetCurrentProcessId();
  ULONG client = 0, server = 0;
  const bool has_client = ::GetNamedPipeClientProcessId(pipe, &client);
  const bool has_server = ::GetNamedPipeServerProcessId(pipe, &server);
  if (has_client && has_server && client == self && server == self) return this_user();
  if (has_server && server != self) return user_of_process_id(server);
  if (has_client && client != self) return user_of_process_id(client);
  return {};
}

qintptr take_instance_lock(const QString& lock_path, bool& held) {
  held = false;
  const HANDLE mutex = ::CreateMutexW(nullptr, FALSE, object_name(lock_path).c_str());
  if (!mutex) return -1;
  if (::GetLastError() == ERROR_ALREADY_EXISTS) {
    held = true;
    ::CloseHandle(mutex);
    return -1;
  }
  return reinterpret_cast<qintptr>(mutex);
}

void release_instance_lock(qintptr lock) {
  if (lock >= 0) ::CloseHandle(reinterpret_cast<HANDLE>(lock));
}

}  // namespace numsieve::shell
