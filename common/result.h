#pragma once
// Result<T>: a value or an Error (code + message). Used at the module
// boundaries (results, online, numsieve-cli), which report failures by value and
// never throw.

#include <memory>
#include <string>
#include <utility>
#include <variant>

#include "common/problem.h"

namespace numsieve {

enum class ErrorCode {
  io,         // a file could not be opened, read, created or written
  encoding,   // a text could not be converted between UTF-8 and GBK
  input,      // malformed input (scheme files, command-line arguments, descriptions)
  not_found,  // a file or record that should be there is missing
  crypto,     // a protected file did not open with the given key
  network,    // no answer from a server, a transfer that failed or was stopped
};

struct Error {
  ErrorCode code;
  std::string message;  // English; names the culprit (a path, a byte offset, a key...)
  int os_error = 0;     // the system's error number behind an io error, 0 when none
  // The typed problem behind the error (common/problem.h), when it has one:
  // `message` is its English words.
  std::shared_ptr<const ProblemWords> problem;

  // The problem as its own type, or null when it is of another type or none.
  template <typename P>
  const P* problem_as() const {
    return problem && problem->type() == typeid(P) ? static_cast<const P*>(problem->get())
                                                   : nullptr;
  }
  // What the window says: the problem's Chinese words.
  std::string chinese() const { return problem ? problem->in_chinese() : message; }
};

// An error made of a problem: its English words become the message.
template <typename P>
Error problem_error(ErrorCode code, P problem, int os_error = 0) {
  auto words = std::make_shared<const ProblemOf<P>>(std::move(problem));
  std::string message = words->in_english();
  return Error{code, std::move(message), os_error, std::move(words)};
}

template <typename T>
class [[nodiscard]] Result {
 public:
  Result(T value) : v_(std::move(value)) {}      // NOLINT: implicit on purpose
  Result(Error error) : v_(std::move(error)) {}  // NOLINT

  bool ok() const { return v_.index() == 0; }
  explicit operator bool() const { return ok(); }

  // Only valid when ok() / !ok() respectively.
  T& value() & { return std::get<0>(v_); }
  const T& value() const& { return std::get<0>(v_); }
  T&& value() && { return std::get<0>(std::move(v_)); }
  const Error& error() const { return std::get<1>(v_); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  T value_or(T fallback) const& { return ok() ? value() : std::move(fallback); }

 private:
  std::variant<T, Error> v_;
};

// For operations that produce nothing but may fail.
struct Done {};

}  // namespace numsieve
