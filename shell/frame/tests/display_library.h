#pragma once
// The display mode's library as the frame test checks it
// (display_library_posix.cpp / display_library_windows.cpp).

#include <QString>

namespace numsieve::shell {

// Empty when the library and every function the display mode calls are
// there; else what is missing.
QString display_library_missing();

}  // namespace numsieve::shell
