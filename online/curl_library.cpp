/*
 * Binds the libcurl functions in use into a table of pointers and runs the library's global
 * initialisation. curl() and curl_load_error() both read the one result behind loaded(), so either
 * may be called first. transfer_fault() needs no loaded library; it only maps result codes to the
 * program's own faults.
 */
#include "online/curl_library.h"

#include "common/run_time_library.h"

namespace numsieve::online {

namespace {

FunctionTable<CurlFunctions> load() {
  FunctionTable<CurlFunctions> l;
  // libcurl's ABI name since 7.16; curl_multi_wakeup needs 7.68 or later.
  RunTimeLibrary library("libcurl.so.4");
  // Kept out of the table because only this function calls it.
  decltype(&::curl_global_init) global_init = nullptr;
  CurlFunctions& f = l.functions;
  library.bind("curl_global_init", global_init);
  library.bind("curl_easy_init", f.easy_init);
  library.bind("curl_easy_cleanup", f.easy_cleanup);
  library.bind("curl_easy_reset", f.easy_reset);
  library.bind("curl_easy_setopt", f.easy_setopt);
  library.bind("curl_easy_getinfo", f.easy_getinfo);
  library.bind("curl_easy_strerror", f.easy_strerror);
  library.bind("curl_multi_init", f.multi_init);
  library.bind("curl_multi_cleanup", f.multi_cleanup);
  library.bind("curl_multi_add_handle", f.multi_add_handle);
  library.bind("curl_multi_remove_handle", f.multi_remove_handle);
  library.bind("curl_multi_perform", f.multi_perform);
  library.bind("curl_multi_info_read", f.multi_info_read);
  library.bind("curl_multi_poll", f.multi_poll);
  library.bind("curl_multi_wakeup", f.multi_wakeup);
  library.bind("curl_slist_append", f.slist_append);
  library.bind("curl_slist_free_all", f.slist_free_all);
  // Tested once, after all the binds and before global_init is called, since that pointer starts
  // out null.
  l.error = library.error();
  if (!l.error.empty()) return l;
  if (global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) l.error = "网络库 libcurl 初始化失败";
  return l;
}

const FunctionTable<CurlFunctions>& loaded() { return load_once<CurlFunctions, load>(); }

}  // namespace

const CurlFunctions* curl() { return loaded().usable(); }

const std::string& curl_load_error() { return loaded().error; }

// A host and a proxy that cannot be resolved count as the same fault. A failed TLS handshake, for
// one, has no case and becomes no_answer.
TransferFault transfer_fault(CURLcode rc) {
  switch (rc) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY: return TransferFault::cannot_resolve;
    case CURLE_COULDNT_CONNECT: return TransferFault::refused;
    case CURLE_OPERATION_TIMEDOUT: return TransferFault::timed_out;
    case CURLE_FILESIZE_EXCEEDED: return TransferFault::too_large;
    case CURLE_OUT_OF_MEMORY: return TransferFault::out_of_memory;
    case CURLE_PARTIAL_FILE: return TransferFault::cut_off;
    case CURLE_ABORTED_BY_CALLBACK: return TransferFault::stopped;
    default: return TransferFault::no_answer;
  }
}

}  // namespace numsieve::online
