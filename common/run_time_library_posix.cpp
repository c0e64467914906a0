#include "common/run_time_library.h"

#include <dlfcn.h>

namespace numsieve {

RunTimeLibrary::RunTimeLibrary(const char* soname) : soname_(soname) {
  handle_ = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  if (!handle_) {
    // dlerror() explains in English; the user reads what is missing.
    (void)dlerror();
    error_ = "无法载入 " + soname_ + "（系统里没有这个库，或者它无法使用），请安装它后重试";
  }
}

void* RunTimeLibrary::symbol(const char* name) {
  if (!handle_) return nullptr;
  void* p = dlsym(handle_, name);
  if (!p && error_.empty()) error_ = soname_ + " 版本不符：缺少 " + name;
  return p;
}

}  // namespace numsieve
