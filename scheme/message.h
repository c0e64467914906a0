#pragma once
// Error lines of numsieve-cli quote parts of the input (keys, captions, the
// JSON parser's last token, the path). A scheme file can hold anything, so
// what is quoted is made printable and short: one line, no control
// characters, no broken UTF-8, no megabyte-long echo of a bad token.

#include <cstddef>
#include <string>
#include <string_view>

namespace numsieve::scheme {

// The longest error line numsieve-cli prints, without its line break.
inline constexpr std::size_t kMaxErrorLineBytes = 400;
// The longest piece of input one error message quotes.
inline constexpr std::size_t kMaxQuotedBytes = 64;

// `text` with every control character written as an escape (\n, \r, \t,
// \xNN), every byte that is not part of well-formed UTF-8 as \xNN, and cut
// after at most `max_bytes` bytes of output at a character boundary, a cut
// text ending in "..." (`max_bytes` is at least 3). Printable UTF-8 comes
// through unchanged.
std::string printable_excerpt(std::string_view text, std::size_t max_bytes);

}  // namespace numsieve::scheme
