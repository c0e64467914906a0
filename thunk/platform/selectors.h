// The selector table of the stand-in platform: it gives flat memory 16:16
// addresses, as the system's LDT does for 16-bit code.
//
// A mapped selector covers 64 KiB from the flat address it was made for
// (offset 0). Values below 0x10000 are not addresses (integer resource ids,
// null) and pass through unchanged in both directions, selector 0.
#pragma once

#include <cstddef>
#include <cstdint>

#include "far_ptr.h"

namespace k32 {

// Maps a flat address to a fresh selector. Returns null when the table is
// full (the caller then passes null on, as the system does).
FarPtr16 SMapLS(uint32_t flat);

// Releases a selector made by SMapLS. Null and selector 0 are ignored.
void SUnMapLS(FarPtr16 p);

// The flat address a 16:16 address stands for; 0 for a selector that is not
// in use.
uint32_t MapSL(FarPtr16 p);

// Like MapSL, and keeps the selector fixed until UnMapSLFixArray releases it.
uint32_t MapSLFix(FarPtr16 p);
void UnMapSLFixArray(unsigned count, const FarPtr16* ptrs);

// Counters for checks: selectors in use, and fixes not yet released.
std::size_t selectors_in_use();
std::size_t fixes_outstanding();

}  // namespace k32
