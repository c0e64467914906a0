#pragma once
// Why a published draw list was not taken, beyond a failed transfer
// (transfer_problem.h): a list larger than any list can be, one that is no
// plain text, or a list of a name the program has no lottery for. Worded in
// English for the log ("not a plain text list, refused: URL") and in Chinese.

#include <cstdint>
#include <string>

#include "common/result.h"

namespace numsieve::online {

enum class DrawListFault {
  too_large,       // more than `limit` bytes
  not_plain_text,  // control bytes, or neither UTF-8 nor GBK
  unknown_list,    // `address` is the list's name
};

struct DrawListProblem {
  DrawListFault fault = DrawListFault::not_plain_text;
  std::string address;  // the list's URL (its name for unknown_list)
  int64_t limit = 0;
};

std::string english(const DrawListProblem& p);
std::string chinese(const DrawListProblem& p);

// The error of a draw list problem (ErrorCode::input).
inline Error draw_list_error(DrawListProblem p) {
  return problem_error(ErrorCode::input, std::move(p));
}

}  // namespace numsieve::online
