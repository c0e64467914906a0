// The platform's own part of the flat-thunk format: the 16-bit half of a
// script as the companion library exports it, and the record the platform
// writes into a 32-bit half when it connects the two.
#pragma once

#include <cstdint>

#include "far_ptr.h"

namespace k32 {

// A routine called through a script: it receives the argument image of the
// caller (see frame16.h) and answers in DX:AX.
using Routine = Regs16 (*)(const uint8_t* sp, uint16_t bytes);

// Signatures at offset 0 of both halves: "LS01" for a script whose calls go
// from 32 to 16 bits, "SL01" for one whose calls go from 16 to 32 bits.
inline constexpr char kSignature3216[4] = {'L', 'S', '0', '1'};
inline constexpr char kSignature1632[4] = {'S', 'L', '0', '1'};

// The 16-bit half of one script, exported by the companion under the name
// the 32-bit side hands to ThunkConnect32.
struct ThunkData16 {
  char signature[4];
  uint32_t checksum;          // must equal the 32-bit half's
  const char* library32;      // the 32-bit library the half was built for
  uint32_t entries;           // number of indexes of the script
  const Routine* routines16;  // "LS01": the companion's routine per index
  const Routine* routines32;  // "SL01": set by the platform at connection
};

// What the platform writes over a code slot ("LS01") or over the platform
// area at 0x24 ("SL01") when it connects a script. Each record names the
// place it was written to, so the two code slots of an "LS01" half hold
// different records and a call shows which slot it went through.
struct BoundRecord {
  uint32_t magic;  // kBoundMagic
  ThunkData16* half16;
  void* module16;  // the companion, released on detach
  uint32_t slot;   // offset of this record in its 32-bit half
};
inline constexpr uint32_t kBoundMagic = 0x314E4442;  // "BDN1"

}  // namespace k32
