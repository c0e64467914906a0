/*
 * Carries out the same helpers with Win32 and C run-time calls. Helpers with no counterpart here,
 * such as run_and_kill and make_fifo, just return false. run_child joins the arguments into one
 * command line through quoted(), opens the output files as handles the child can inherit, and
 * waits for the process to end.
 */
#include "common/testing/test_platform.h"

#include <windows.h>

#include <aclapi.h>
#include <io.h>
#include <process.h>
#include <sys/stat.h>

#include <cstdlib>
#include <random>

#include "common/windows_text.h"

namespace numsieve::test_platform {

int process_id() { return static_cast<int>(::GetCurrentProcessId()); }

std::filesystem::path make_scratch_folder(const std::string& prefix) {
  std::random_device rd;
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  // CreateDirectoryW fails on an existing name, so success means the folder is new. Any failure
  // leads to another random name, and after 100 of them the result is an empty path.
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = prefix;
    // 26 letters and 10 digits make 36, so the index runs from 0 to 35 and misses the closing zero
    // byte.
    for (int i = 0; i < 6; ++i) name += kLetters[rd() % 36];
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / name;
    if (::CreateDirectoryW(folder.c_str(), nullptr)) return folder;
  }
  return {};
}

bool permissions_do_not_apply() { return true; }

void set_environment(const std::string& name, const std::optional<std::string>& value) {
  // The C run time removes a variable that is set to an empty text, so nullopt and an empty string
  // have the same effect.
  const std::wstring n = windows::wide(name);
  ::_wputenv_s(n.c_str(), value ? windows::wide(*value).c_str() : L"");
}

long write_descriptor(int fd, const void* data, std::size_t size) {
  return ::_write(fd, data, static_cast<unsigned>(size));
}

bool only_this_user_may_write(const std::filesystem::path& folder) {
  // Every entry that grants anything names this user or the system itself:
  // no other local user (nor Everyone, nor Users) may write there.
  PACL dacl = nullptr;
  // dacl will point into the block that sd owns, so sd is freed only after the last entry has been
  // looked at.
  PSECURITY_DESCRIPTOR sd = nullptr;
  if (::GetNamedSecurityInfoW(folder.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                              nullptr, &dacl, nullptr, &sd) != ERROR_SUCCESS)
    return false;
  HANDLE token = nullptr;
  DWORD size = 0;
  std::string user;
  if (::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token)) {
    ::GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    // The call above has no buffer and only reports the size needed: that of the TOKEN_USER and
    // the SID it points to. An empty user afterwards means the lookup failed.
    user.assign(size, '\0');
    if (!::GetTokenInformation(token, TokenUser, user.data(), size, &size)) user.clear();
    ::CloseHandle(token);
  }
  SID_IDENTIFIER_AUTHORITY nt = SECURITY_NT_AUTHORITY;
  PSID system = nullptr;
  ::AllocateAndInitializeSid(&nt, 1, SECURITY_LOCAL_SYSTEM_RID, 0, 0, 0, 0, 0, 0, 0, &system);
  // A folder with a null DACL is open to everyone, so it counts as false. A DACL that is present
  // but has no entries grants nothing and gives true.
  bool only_me = dacl != nullptr && !user.empty() && system != nullptr;
  for (DWORD i = 0; only_me && i < dacl->AceCount; ++i) {
    void* ace = nullptr;
    if (!::GetAce(dacl, i, &ace)) {
      only_me = false;
      break;
    }
    // A deny entry gives nobody access, so it does not affect the answer.
    if (static_cast<ACE_HEADER*>(ace)->AceType != ACCESS_ALLOWED_ACE_TYPE) continue;
    // The SID lies inside the entry itself, and SidStart is its first field, so that field's
    // address is the SID's.
    PSID sid = &static_cast<ACCESS_ALLOWED_ACE*>(ace)->SidStart;
    only_me = ::EqualSid(sid, reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid) ||
              ::EqualSid(sid, system);
  }
  if (system) ::FreeSid(system);
  ::LocalFree(sd);
  return only_me;
}

const char* system_library() { return "msvcrt.dll"; }
const char* system_library_strlen() { return "strlen"; }

std::string device_name() { return "NUL"; }

std::string writable_device_name() { return "NUL"; }

bool can_start_linux_tools() { return false; }

bool settings_follow_environment() { return false; }

std::vector<std::string> device_names() { return {"NUL", "CON"}; }

long file_mode(const std::filesystem::path& path) {
  struct _stat64 st {};
  return ::_wstat64(path.c_str(), &st) == 0 ? static_cast<long>(st.st_mode) : -1;
}

bool set_file_mode(const std::filesystem::path& path, unsigned mode) {
  // Only the owner's read and write bits are kept: 0755 becomes 0600, and 0500 becomes 0400, which
  // is read-only.
  return ::_wchmod(path.c_str(), static_cast<int>(mode & (_S_IREAD | _S_IWRITE))) == 0;
}

NamedPipe::NamedPipe(const std::filesystem::path& where) {
  // The process id keeps tests that run at the same time from sharing a pipe. In process 1234, a
  // path ending in "p1" gives \\.\pipe\numsieve-1234-p1.
  name_ = "\\\\.\\pipe\\numsieve-" + std::to_string(process_id()) + "-" + where.filename().string();
  const HANDLE h = ::CreateNamedPipeW(windows::wide(name_).c_str(), PIPE_ACCESS_DUPLEX,
                                      PIPE_TYPE_BYTE, 4, 4096, 4096, 0, nullptr);
  // Failure is INVALID_HANDLE_VALUE and not null, so the destructor goes by ok_ to know whether
  // there is a handle to close.
  ok_ = h != INVALID_HANDLE_VALUE;
  if (ok_) handle_ = h;
}
NamedPipe::~NamedPipe() {
  if (ok_) ::CloseHandle(static_cast<HANDLE>(handle_));
}

bool make_fifo(const std::filesystem::path&) { return false; }

bool run_and_kill(const std::function<bool()>&, std::chrono::microseconds) { return false; }

bool have_full_disk() { return false; }

bool memory_limit_honoured() { return false; }

namespace {

// One argument as the C run time of the started program splits it again.
std::wstring quoted(const std::wstring& arg) {
  // An empty argument must be quoted as well, or it would vanish from the command line and shift
  // those after it.
  if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) return arg;
  std::wstring q = L"\"";
  // Each pass takes a run of backslashes and the character after it, because what follows decides
  // how the run is written.
  for (std::size_t i = 0;; ++i) {
    std::size_t backslashes = 0;
    while (i < arg.size() && arg[i] == L'\\') {
      ++i;
      ++backslashes;
    }
    if (i == arg.size()) {
      q.append(backslashes * 2, L'\\');
      break;
    }
    if (arg[i] == L'"') {
      // The run is doubled and one more backslash escapes the quote itself: one backslash before a
      // quote becomes three.
      q.append(backslashes * 2 + 1, L'\\');
      q += L'"';
    } else {
      // Before any other character backslashes stand for themselves, so C:\my dir keeps its single
      // one.
      q.append(backslashes, L'\\');
      q += arg[i];
    }
  }
  return q + L"\"";
}

HANDLE inheritable_file(const std::filesystem::path& p) {
  // TRUE makes the handle inheritable; without it the started program could not use the handle
  // passed in STARTUPINFOW.
  SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
  return ::CreateFileW(p.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &sa,
                       CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

int run_child(const ChildRun& run) {
  std::wstring command;
  for (const std::string& a : run.argv) {
    if (!command.empty()) command += L' ';
    command += quoted(windows::wide(a));
  }
  STARTUPINFOW si{};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  // Stays invalid unless a file is asked for, which leaves the program without a standard output.
  HANDLE out = INVALID_HANDLE_VALUE;
  if (run.stdout_to == ChildStdout::file) out = inheritable_file(run.out);
  const HANDLE err = inheritable_file(run.err);
  si.hStdInput = INVALID_HANDLE_VALUE;
  si.hStdOutput = out;
  si.hStdError = err;
  PROCESS_INFORMATION pi{};
  // CreateProcessW may write into the command line, hence the mutable buffer. The TRUE lets the
  // child inherit the handles opened above.
  const BOOL started = ::CreateProcessW(windows::wide(run.argv[0]).c_str(), command.data(), nullptr,
                                        nullptr, TRUE, 0, nullptr, nullptr, &si, &pi);
  // The child has its own copies by now, so these are closed whether or not it started.
  if (out != INVALID_HANDLE_VALUE) ::CloseHandle(out);
  if (err != INVALID_HANDLE_VALUE) ::CloseHandle(err);
  if (!started) return -1;
  ::WaitForSingleObject(pi.hProcess, INFINITE);
  DWORD code = 0;
  ::GetExitCodeProcess(pi.hProcess, &code);
  ::CloseHandle(pi.hThread);
  ::CloseHandle(pi.hProcess);
  return static_cast<int>(code);
}

}  // namespace numsieve::test_platform
