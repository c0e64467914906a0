#pragma once
// The allowed arrows between the tree's folders, as a table, and the check of
// one file's #include lines against it. docs/architecture.md draws the same
// table; a change to one is a change to the other.

#include <string>
#include <string_view>
#include <vector>

namespace numsieve::arrows {

// The folder a file belongs to for the arrows: "shell/online" for the online
// pages, "shell" for the other rooms of the window layer, otherwise the top
// folder ("engine", "cli", ...). Test files are told apart by `is_test_file`.
std::string owner_of(std::string_view path);
bool is_test_file(std::string_view path);

// One line per forbidden #include in `text` (the contents of the file at
// `path`, relative to the source root): "<path>:<line>: <folder> may not
// include <header>". Includes of other folders than the tree's own (system
// headers, Qt, a test's local helpers) are not arrows and pass.
std::vector<std::string> violations(std::string_view path, std::string_view text);

}  // namespace numsieve::arrows
