// The most bytes taken for each kind of file the program fetches. Each is
// enforced while the file is received, so a server cannot make the program
// hold or store more than the file can be.
#pragma once

#include <cstdint>
#include <limits>

namespace numsieve::online {

// (A detached signature is fetched up to kSignatureFetchMaxBytes, signature.h.)
// A signed update manifest: a few short lines.
inline constexpr int64_t kManifestMaxBytes = 4096;
// The daily file: one record of short texts in an encrypted table file,
// a few pages of 1 KB; a hundred times that is still generous.
inline constexpr int64_t kDailyFileMaxBytes = 1024 * 1024;
// A published list of draws: one short line a draw, about 25 bytes; 2 MB
// holds two centuries of daily draws.
inline constexpr int64_t kDrawListMaxBytes = 2 * 1024 * 1024;
// An installer is taken up to the length its manifest announces; no
// manifest can announce more than a signed 32-bit size.
inline constexpr int64_t kInstallerMaxBytes = std::numeric_limits<int32_t>::max();

}  // namespace numsieve::online
