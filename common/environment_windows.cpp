#include "common/environment.h"

// Windows: the narrow environment and argv are in the ANSI code page ("和值"
// arrives as "??" on most systems), so both are read in UTF-16 and turned
// into UTF-8; the standard streams are put in binary mode.

#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>

#include "common/windows_text.h"

namespace numsieve {

std::optional<std::string> environment_value(const char* name) {
  const wchar_t* v = ::_wgetenv(windows::wide(name).c_str());
  if (!v) return std::nullopt;
  return windows::utf8(v);
}

std::vector<std::string> utf8_arguments(int /*argc*/, char** /*argv*/) {
  std::vector<std::string> args;
  int n = 0;
  wchar_t** wargv = ::CommandLineToArgvW(::GetCommandLineW(), &n);
  if (!wargv) return args;
  for (int i = 1; i < n; ++i) args.push_back(windows::utf8(wargv[i]));
  ::LocalFree(wargv);
  return args;
}

void use_binary_standard_streams() {
  (void)::_setmode(::_fileno(stdout), _O_BINARY);
  (void)::_setmode(::_fileno(stderr), _O_BINARY);
  (void)::_setmode(::_fileno(stdin), _O_BINARY);
}

bool standard_output_open() {
  const HANDLE h = ::GetStdHandle(STD_OUTPUT_HANDLE);
  return h != nullptr && h != INVALID_HANDLE_VALUE && ::_fileno(stdout) >= 0 &&
         ::_get_osfhandle(::_fileno(stdout)) != -1;
}

std::tm local_time(std::time_t t) {
  std::tm tm{};
  localtime_s(&tm, &t);
  return tm;
}

}  // namespace numsieve
