// Status: the error value returned across the online module's boundaries.
#pragma once

#include <string>
#include <utility>

namespace numsieve::online {

enum class StatusCode {
  ok = 0,
  not_found,      // a file or record that should be there is missing
  invalid_input,  // a text or file that does not have the expected form
  io_error,       // reading or writing a local file failed
  crypto_error,   // the daily file did not open with the given password
};

struct Status {
  StatusCode code = StatusCode::ok;
  std::string message;  // UTF-8, for people; never contains a secret

  bool ok() const { return code == StatusCode::ok; }
  static Status success() { return {}; }
  static Status error(StatusCode c, std::string m) { return {c, std::move(m)}; }
};

}  // namespace numsieve::online
