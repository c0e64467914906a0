// libcurl, loaded when the first transfer starts rather than with the
// program: it brings a long chain of libraries (TLS, Kerberos, LDAP, SSH,
// IDN, ...) that the windows do not need to come up. Every curl call in
// online/ goes through the table below.
#pragma once

#include <curl/curl.h>

#include <string>

#include "online/transfer_problem.h"

namespace numsieve::online {

struct CurlFunctions {
  decltype(&::curl_easy_init) easy_init;
  decltype(&::curl_easy_cleanup) easy_cleanup;
  decltype(&::curl_easy_reset) easy_reset;
  decltype(&::curl_easy_setopt) easy_setopt;
  decltype(&::curl_easy_getinfo) easy_getinfo;
  decltype(&::curl_easy_strerror) easy_strerror;
  decltype(&::curl_multi_init) multi_init;
  decltype(&::curl_multi_cleanup) multi_cleanup;
  decltype(&::curl_multi_add_handle) multi_add_handle;
  decltype(&::curl_multi_remove_handle) multi_remove_handle;
  decltype(&::curl_multi_perform) multi_perform;
  decltype(&::curl_multi_info_read) multi_info_read;
  decltype(&::curl_multi_poll) multi_poll;
  decltype(&::curl_multi_wakeup) multi_wakeup;
  decltype(&::curl_slist_append) slist_append;
  decltype(&::curl_slist_free_all) slist_free_all;
};

// The library's functions, loaded and globally initialised once per process
// (thread-safe); nullptr when libcurl cannot be loaded, and then
// curl_load_error() gives the reason for the user.
const CurlFunctions* curl();
const std::string& curl_load_error();

// What a failed transfer's result code says happened, as the program tells
// failures apart (no_answer for the codes it does not name).
TransferFault transfer_fault(CURLcode rc);

}  // namespace numsieve::online
