// HttpRequest: the asynchronous request object the range downloader drives.
// Its members carry the names of the system request object the downloader was
// designed around ("open", "setRequestHeader", "send", "readyState",
// "waitForResponse", "status", "statusText", "responseBody",
// "getResponseHeader", "abort"), so the transfer loop reads like its design.
//
// Threading: every member except abort() is called by one thread, the one
// running the transfer. abort() may be called from any thread at any time and
// ends the request in flight; a later open() starts afresh.
#pragma once

#include <cstddef>
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "online/transfer_problem.h"

namespace numsieve::online {

// What the request keeps of a response body. A body of any other status than
// `only_status` (when not 0) is not read at all: the answer ends as soon as
// its header is in, with its status and headers and an empty body. A body
// longer than `max_bytes` (announced or received) ends the transfer with
// TransferEnd::too_large.
struct BodyPolicy {
  size_t max_bytes = std::numeric_limits<size_t>::max();
  int only_status = 0;
};

// How the last transfer ended, beyond its HTTP status.
enum class TransferEnd {
  complete,       // a whole answer (or a refused body, see BodyPolicy)
  no_answer,      // no HTTP answer at all: no connection, bad address...
  cut_off,        // the server answered, then the connection ended early;
                  // responseBody() holds what arrived
  too_large,      // the body went past BodyPolicy::max_bytes; nothing kept
  out_of_memory,  // the body could not be held; nothing kept
};

class HttpRequest {
 public:
  // readyState values.
  static constexpr int kUnsent = 0;
  static constexpr int kOpened = 1;
  static constexpr int kSent = 2;
  static constexpr int kDone = 4;

  virtual ~HttpRequest() = default;

  // Prepares a new request; drops any earlier one (and its response).
  virtual void open(const std::string& method, const std::string& url, bool asynchronous) = 0;
  // Adds a header; headers go out in the order they were set.
  virtual void setRequestHeader(const std::string& name, const std::string& value) = 0;
  // Starts the request and returns at once.
  virtual void send() = 0;
  // 4 when the response is complete (or the transfer failed: status() is then 0).
  virtual int readyState() = 0;
  // Blocks until the response is complete or `seconds` have passed, or the
  // request is aborted. Returns true when the response is complete.
  virtual bool waitForResponse(int seconds) = 0;
  // HTTP status of the last complete response, 0 when there is none.
  virtual int status() const = 0;
  // Reason phrase of the status line ("" for a failed transfer). The
  // server's words: kept for logs and tests, never shown to the user.
  virtual std::string statusText() const = 0;
  virtual const std::string& responseBody() const = 0;
  // Value of the first header of that name (case-insensitive), "" when absent.
  virtual std::string getResponseHeader(const std::string& name) const = 0;
  // Ends the request in flight. Safe from any thread.
  virtual void abort() = 0;

  // Applies to every later send() until changed.
  virtual void setBodyPolicy(const BodyPolicy& /*policy*/) {}
  // How the last completed transfer ended; readyState() is 4 by then.
  virtual TransferEnd transferEnd() const {
    return status() == 0 ? TransferEnd::no_answer : TransferEnd::complete;
  }
  // How the last transfer failed, when transferEnd() is not complete: why no
  // answer came (with the library's words), or that the answer was cut off,
  // too large or could not be held. Its address is the URL opened.
  virtual TransferProblem transferProblem() const {
    TransferProblem p;
    switch (transferEnd()) {
      case TransferEnd::complete:
      case TransferEnd::no_answer: p.fault = TransferFault::no_answer; break;
      case TransferEnd::cut_off: p.fault = TransferFault::cut_off; break;
      case TransferEnd::too_large: p.fault = TransferFault::too_large; break;
      case TransferEnd::out_of_memory: p.fault = TransferFault::out_of_memory; break;
    }
    return p;
  }
};

// Creates a request object; returns nullptr when none can be created.
using HttpRequestFactory = std::function<std::unique_ptr<HttpRequest>()>;

// The libcurl (multi interface) implementation.
std::unique_ptr<HttpRequest> make_curl_http_request();

}  // namespace numsieve::online
