#pragma once
// Failures are typed; words come last. A module describes each way it can
// fail as a problem: a struct with a kind (an enum) and the facts a reader
// needs (the key, the line, the byte, the path, the system's error number,
// the HTTP status...). The module words its problems twice, in two free
// functions found by argument-dependent lookup:
//
//   std::string english(const P&);   the command line, recorded reports
//   std::string chinese(const P&);   the window
//
// each one exhaustive `switch` over the kinds, with no `default:` (the
// build's -Werror=switch makes a new kind without its words a compile
// error). Nothing turns one message into another: the window asks the
// problem for its Chinese words, the command line for its English ones.
//
// An Error carries its problem (see result.h); `message` is the problem's
// English words, fixed when the error is made.

#include <memory>
#include <string>
#include <typeinfo>

namespace numsieve {

// The type-erased problem an Error holds.
class ProblemWords {
 public:
  virtual ~ProblemWords() = default;
  virtual std::string in_english() const = 0;
  virtual std::string in_chinese() const = 0;
  virtual const std::type_info& type() const = 0;
  virtual const void* get() const = 0;
};

template <typename P>
class ProblemOf final : public ProblemWords {
 public:
  explicit ProblemOf(P p) : p_(std::move(p)) {}
  std::string in_english() const override { return english(p_); }
  std::string in_chinese() const override { return chinese(p_); }
  const std::type_info& type() const override { return typeid(P); }
  const void* get() const override { return &p_; }

 private:
  P p_;
};

}  // namespace numsieve
