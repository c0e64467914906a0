#pragma once
// numsieve-cli's one line on standard error: "numsieve-cli: " and the
// message, whatever it quotes from the input (a path, a key, a line of the
// player's file) made printable and cut to a readable length.

#include <string>
#include <string_view>

namespace numsieve::cli {

// The exit status of bad input and of anything the program could not do.
inline constexpr int kFailed = 2;

// The line, with its line break.
std::string error_line(std::string_view message);

// Adds the line to `err` and returns kFailed.
int refuse(std::string& err, std::string_view message);

}  // namespace numsieve::cli
