#include "common/testing/test_platform.h"

#include <windows.h>

#include <io.h>
#include <process.h>

#include <cstdlib>

#include "common/windows_text.h"

namespace numsieve::test_platform {

int process_id() { return static_cast<int>(::GetCurrentProcessId()); }

bool permissions_do_not_apply() { return true; }

void set_environment(const std::string& name, const std::optional<std::string>& value) {
  const std::wstring n = windows::wide(name);
  ::_wputenv_s(n.c_str(), value ? windows::wide(*value).c_str() : L"");
}

long write_descriptor(int fd, const void* data, std::size_t size) {
  return ::_write(fd, data, static_cast<unsigned>(size));
}

const char* system_library() { return "msvcrt.dll"; }
const char* system_library_strlen() { return "strlen"; }

std::string device_name() { return "NUL"; }

NamedPipe::NamedPipe(const std::filesystem::path& where) {
  name_ = "\\\\.\\pipe\\numsieve-" + std::to_string(process_id()) + "-" + where.filename().string();
  const HANDLE h = ::CreateNamedPipeW(windows::wide(name_).c_str(), PIPE_ACCESS_DUPLEX,
                                      PIPE_TYPE_BYTE, 4, 4096, 4096, 0, nullptr);
  ok_ = h != INVALID_HANDLE_VALUE;
  if (ok_) handle_ = h;
}
NamedPipe::~NamedPipe() {
  if (ok_) ::CloseHandle(static_cast<HANDLE>(handle_));
}

bool have_full_disk() { return false; }

bool memory_limit_honoured() { return false; }

namespace {

// One argument as the C run time of the started program splits it again.
std::wstring quoted(const std::wstring& arg) {
  if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) return arg;
  std::wstring q = L"\"";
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
      q.append(backslashes * 2 + 1, L'\\');
      q += L'"';
    } else {
      q.append(backslashes, L'\\');
      q += arg[i];
    }
  }
  return q + L"\"";
}

HANDLE inheritable_file(const std::filesystem::path& p) {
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
  HANDLE out = INVALID_HANDLE_VALUE;
  if (run.stdout_to == ChildStdout::file) out = inheritable_file(run.out);
  const HANDLE err = inheritable_file(run.err);
  si.hStdInput = INVALID_HANDLE_VALUE;
  si.hStdOutput = out;
  si.hStdError = err;
  PROCESS_INFORMATION pi{};
  const BOOL started = ::CreateProcessW(windows::wide(run.argv[0]).c_str(), command.data(), nullptr,
                                        nullptr, TRUE, 0, nullptr, nullptr, &si, &pi);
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
