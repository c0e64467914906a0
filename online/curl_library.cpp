#include "online/curl_library.h"

#include <dlfcn.h>


namespace numsieve::online {

namespace {

// The run-time name of libcurl's ABI (unchanged since libcurl 7.16).
constexpr const char* kSoname = "libcurl.so.4";

struct Loaded {
  CurlFunctions functions{};
  bool ok = false;
  std::string error;
};

template <typename F>
bool bind(void* library, const char* name, F& slot, std::string& missing) {
  slot = reinterpret_cast<F>(dlsym(library, name));
  if (!slot && missing.empty()) missing = name;
  return slot != nullptr;
}

Loaded load() {
  Loaded l;
  // Never unloaded: curl keeps threads and global state for the process.
  void* library = dlopen(kSoname, RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    const char* why = dlerror();
    l.error = std::string("无法载入网络库 ") + kSoname + "：" + (why ? why : "");
    return l;
  }
  decltype(&::curl_global_init) global_init = nullptr;
  std::string missing;
  CurlFunctions& f = l.functions;
  bind(library, "curl_global_init", global_init, missing);
  bind(library, "curl_easy_init", f.easy_init, missing);
  bind(library, "curl_easy_cleanup", f.easy_cleanup, missing);
  bind(library, "curl_easy_reset", f.easy_reset, missing);
  bind(library, "curl_easy_setopt", f.easy_setopt, missing);
  bind(library, "curl_easy_getinfo", f.easy_getinfo, missing);
  bind(library, "curl_easy_strerror", f.easy_strerror, missing);
  bind(library, "curl_multi_init", f.multi_init, missing);
  bind(library, "curl_multi_cleanup", f.multi_cleanup, missing);
  bind(library, "curl_multi_add_handle", f.multi_add_handle, missing);
  bind(library, "curl_multi_remove_handle", f.multi_remove_handle, missing);
  bind(library, "curl_multi_perform", f.multi_perform, missing);
  bind(library, "curl_multi_info_read", f.multi_info_read, missing);
  bind(library, "curl_multi_poll", f.multi_poll, missing);
  bind(library, "curl_multi_wakeup", f.multi_wakeup, missing);
  bind(library, "curl_slist_append", f.slist_append, missing);
  bind(library, "curl_slist_free_all", f.slist_free_all, missing);
  if (!missing.empty()) {
    // An older libcurl (curl_multi_wakeup came with 7.68).
    l.error = std::string("网络库 ") + kSoname + " 版本太旧，缺少 " + missing;
    return l;
  }
  if (global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
    l.error = std::string("网络库 ") + kSoname + " 初始化失败";
    return l;
  }
  l.ok = true;
  return l;
}

const Loaded& loaded() {
  static const Loaded l = load();  // thread-safe, once
  return l;
}

}  // namespace

const CurlFunctions* curl() {
  const Loaded& l = loaded();
  return l.ok ? &l.functions : nullptr;
}

const std::string& curl_load_error() { return loaded().error; }

}  // namespace numsieve::online
