#include "online/update_launch.h"

// Windows: CreateDirectoryW with a random name and access rights for this
// user alone (a protected list with one entry, inheriting nothing from the
// folder it is in), and the shell's "open" verb
// (ShellExecuteW), which starts the installer in a normal window and asks
// for the administrator's consent when the installer needs it.

#include <windows.h>

#include <sddl.h>
#include <shellapi.h>

#include <cerrno>
#include <random>
#include <string>

#include "common/windows_text.h"
#include "online/update.h"

namespace numsieve::online {
namespace {

// "Only the user running the program may do anything here", as a security
// descriptor for CreateDirectoryW; null when it cannot be made.
struct OwnerOnly {
  PSECURITY_DESCRIPTOR sd = nullptr;
  OwnerOnly() {
    HANDLE token = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token)) return;
    DWORD size = 0;
    ::GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::string buffer(size, '\0');
    LPWSTR sid = nullptr;
    if (::GetTokenInformation(token, TokenUser, buffer.data(), size, &size) &&
        ::ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid, &sid)) {
      const std::wstring sddl = L"D:P(A;OICI;FA;;;" + std::wstring(sid) + L")";
      ::ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1, &sd,
                                                             nullptr);
      ::LocalFree(sid);
    }
    ::CloseHandle(token);
  }
  ~OwnerOnly() { ::LocalFree(sd); }
};

}  // namespace

Result<std::filesystem::path> make_private_folder(const std::filesystem::path& parent,
                                                  const std::string& prefix) {
  std::random_device rd;
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  const OwnerOnly owner_only;
  if (!owner_only.sd)
    return Error{ErrorCode::io, "cannot create a folder in " + parent.string(), EACCES};
  SECURITY_ATTRIBUTES sa{sizeof sa, owner_only.sd, FALSE};
  DWORD last = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = prefix;
    for (int i = 0; i < 6; ++i) name += kLetters[rd() % 36];
    const std::filesystem::path folder = parent / windows::wide(name);
    if (::CreateDirectoryW(folder.c_str(), &sa)) return folder;
    last = ::GetLastError();
    if (last != ERROR_ALREADY_EXISTS) break;
  }
  return Error{ErrorCode::io, "cannot create a folder in " + parent.string(),
               windows::errno_of(last)};
}

std::optional<InstallerKind> installer_kind_here(const ProgramFinder&) {
  // Every Windows takes the vendor's setup program.
  return InstallerKind::windows_setup;
}

Result<InstallerStart> DesktopInstallerLauncher::start(const std::filesystem::path& installer) {
  // The setup program runs on its own: it is started, not waited for.
  const HINSTANCE rc = ::ShellExecuteW(nullptr, L"open", installer.c_str(), nullptr,
                                       installer.parent_path().c_str(), SW_SHOWNORMAL);
  if (reinterpret_cast<INT_PTR>(rc) > 32) return InstallerStart::running;
  UpdateProblem p;
  p.fault = UpdateFault::start_failed;
  p.path = installer.string();
  p.kind = installer_kind_of(installer);
  // ShellExecuteW's own codes below 32 are Windows error codes.
  p.os_error = windows::errno_of(static_cast<unsigned long>(reinterpret_cast<INT_PTR>(rc)));
  return update_error(std::move(p));
}

}  // namespace numsieve::online
