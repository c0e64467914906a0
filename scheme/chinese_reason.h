#pragma once
// The reason a scheme file was refused, in Chinese, for the window. The
// loader's messages are English for the command line (and its recorded
// reports); the window says the same in the player's language: what was
// expected, and where (the line and column of a JSON mistake, the key, group
// or caption that is unknown). The quoted parts of the file stay as they are.

#include <string>

#include "common/result.h"

namespace numsieve::scheme {

std::string chinese_reason(const Error& error);

}  // namespace numsieve::scheme
