#pragma once
// Error numbers the program gives a meaning of its own that not every C
// library has: Linux's EUCLEAN ("structure needs cleaning") marks a damaged
// file; the Windows C library has no such number, so one above its own
// range stands in. The number travels in Error::os_error and is only ever
// compared with this constant.

#include <cerrno>

namespace numsieve {

#ifdef EUCLEAN
inline constexpr int kDamagedFileError = EUCLEAN;
#else
inline constexpr int kDamagedFileError = 1117;
#endif

}  // namespace numsieve
