#pragma once
// Why a transfer gave nothing usable, as a value: no answer (and why: a name
// that does not resolve, a refused connection, a time-out...), an answer of
// another status than the one asked for (the code as a number), a body too
// large, a transfer stopped by the user or the program's end. Worded in
// English for logs ("HTTP 404: http://host/x", "Couldn't connect to server:
// http://host/x") and in Chinese for the window. Nothing the server sent
// (its reason phrase, its body) is ever part of either.

#include <cstdint>
#include <string>

#include "common/result.h"

namespace numsieve::online {

enum class TransferFault {
  no_library,      // libcurl cannot be loaded; `detail`: the loader's words (Chinese)
  cannot_start,    // no transfer could be set up
  cannot_resolve,  // the server's name does not resolve
  refused,         // no connection: refused, or no route to the server
  no_answer,       // no HTTP answer for another reason (the library's words say which)
  no_reply,        // reachability: neither the echo nor a connection answered in time
  bad_port,        // the port in the server's address is not 1-65535
  timed_out,       // no answer in time (`seconds` when the program set the limit)
  http_status,     // an answer of another status than asked for: `status`
  too_large,       // the body went past `limit` bytes (0: the limit is not known)
  out_of_memory,   // the body could not be held
  cut_off,         // the server answered, then the connection ended early
  stopped,         // stopped by the user or because the program is ending
};

struct TransferProblem {
  TransferFault fault = TransferFault::no_answer;
  std::string address;  // the URL, or host[:port] for the reachability check
  int status = 0;
  int64_t limit = 0;
  int seconds = 0;
  // The transfer library's own English words (curl_easy_strerror) when it
  // gave some; the English line is then "WORDS: ADDRESS", as it always was.
  std::string english_reason;
  std::string detail;  // no_library: why, in Chinese, from the library loader
};

std::string english(const TransferProblem& p);
std::string chinese(const TransferProblem& p);

// The error of a transfer problem: not_found for a 404, input for a bad
// port, network for everything else.
Error transfer_error(TransferProblem p);

}  // namespace numsieve::online
