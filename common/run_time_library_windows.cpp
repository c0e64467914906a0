#include "common/run_time_library.h"

// Windows: the library is the DLL the Windows build ships beside the program
// (from scripts/windows-deps.sh), named after the same library's Linux name;
// a name the table does not know is taken as a DLL name as it is. A DLL
// beside the program is loaded by its full name, so no folder searched
// before it (the current one) can stand in for it; else the system's search
// finds it.

#include <windows.h>

#include <cstring>
#include <filesystem>

#include "common/app_paths.h"

namespace numsieve {
namespace {

struct DllName {
  const char* linux_name;
  const char* dll;
};
constexpr DllName kDlls[] = {
    {"libsqlcipher.so.0", "libsqlcipher-0.dll"},
    {"libsodium.so.23", "libsodium-23.dll"},
    {"libcurl.so.4", "libcurl.dll"},
    {"libxlsxwriter.so.4", "libxlsxwriter.dll"},
};

std::string dll_name(const char* soname) {
  for (const DllName& d : kDlls)
    if (std::strcmp(d.linux_name, soname) == 0) return d.dll;
  return soname;
}

}  // namespace

RunTimeLibrary::RunTimeLibrary(const char* soname) : soname_(dll_name(soname)) {
  const std::filesystem::path beside = executable_folder() / soname_;
  std::error_code ec;
  if (std::filesystem::is_regular_file(beside, ec))
    handle_ = ::LoadLibraryExW(beside.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (!handle_) handle_ = ::LoadLibraryA(soname_.c_str());
  if (!handle_)
    error_ = "无法载入 " + soname_ + "（系统里没有这个库，或者它无法使用），请安装它后重试";
}

void* RunTimeLibrary::symbol(const char* name) {
  if (!handle_) return nullptr;
  void* p = reinterpret_cast<void*>(::GetProcAddress(static_cast<HMODULE>(handle_), name));
  if (!p && error_.empty()) error_ = soname_ + " 版本不符：缺少 " + name;
  return p;
}

}  // namespace numsieve
