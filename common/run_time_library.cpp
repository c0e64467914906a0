/*
 * Opens a shared library with dlopen and looks up its functions by name, keeping the first failure
 * as a Chinese message.
 */
#include "common/run_time_library.h"

#include <dlfcn.h>

namespace numsieve {

RunTimeLibrary::RunTimeLibrary(const char* soname) : soname_(soname) {
  handle_ = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  if (!handle_) {
    const char* why = dlerror();
    error_ = "无法载入 " + soname_ + "（" + (why ? why : "未知原因") + "）";
  }
}

void* RunTimeLibrary::symbol(const char* name) {
  // error_ already says why the library did not open.
  if (!handle_) return nullptr;
  void* p = dlsym(handle_, name);
  if (!p && error_.empty()) error_ = soname_ + " 版本不符：缺少 " + name;
  return p;
}

}  // namespace numsieve
