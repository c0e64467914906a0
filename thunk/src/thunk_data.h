// The 32-bit halves of the two thunk scripts, exported as data, and the state
// of the connection made when the library is loaded.
#pragma once

#include <cstddef>
#include <cstdint>

#include "../platform/thunk_format.h"
#include "api.h"

namespace xlbr {

// 32-bit half of ut32 (calls from here to the companion), 100 bytes.
struct Ut32Half {
  char signature[4];  // "LS01"
  uint32_t checksum;  // of the ut32 script
  uint32_t reserved0;
  char signature2[4];  // "LB01"
  uint8_t reserved1[12];
  uint32_t plain_slot;     // 0x24: offset of the slot of indexes 5..15
  uint32_t block_slot;     // 0x44: offset of the slot of indexes 0..4
  uint8_t plain_code[32];  // 0xCC until the platform connects the script
  uint8_t block_code[32];
};
static_assert(offsetof(Ut32Half, checksum) == 0x04 && offsetof(Ut32Half, signature2) == 0x0C);
static_assert(offsetof(Ut32Half, reserved1) == 0x10 && offsetof(Ut32Half, plain_slot) == 0x1C);
static_assert(offsetof(Ut32Half, block_slot) == 0x20 && offsetof(Ut32Half, plain_code) == 0x24);
static_assert(offsetof(Ut32Half, block_code) == 0x44 && sizeof(Ut32Half) == 100);

// 32-bit half of ut16 (calls from the companion to here).
struct Ut16Half {
  char signature[4];  // "SL01"
  uint32_t checksum;  // of the ut16 script
  uint8_t reserved0[8];
  char signature2[4];  // "LB01"
  uint8_t reserved1[12];
  int32_t table_offset;  // -84: routine table relative to the name text
  uint8_t platform[28];  // zero; the platform's record once connected
};
static_assert(offsetof(Ut16Half, signature2) == 0x10 && offsetof(Ut16Half, table_offset) == 0x20);
static_assert(offsetof(Ut16Half, platform) == 0x24 && sizeof(Ut16Half) == 64);

// The ut16 routine table, immediately followed by the name text of the
// companion's half; the offset at 0x20 of Ut16Half points from the text back
// to the table.
struct Ut16Tail {
  k32::Routine routines[21];
  char name[17];
};
static_assert(offsetof(Ut16Tail, name) == 84);

extern const Ut16Tail ut16_tail;

// True when both scripts were connected while the library was loaded. A host
// that loaded the library with plain dlopen gets inert exports otherwise.
bool library_attached();

}  // namespace xlbr

// The two exported data blocks.
XLBR_EXPORT xlbr::Ut32Half ut32_ThunkData32;
XLBR_EXPORT xlbr::Ut16Half ut16_ThunkData32;
