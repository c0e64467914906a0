// Where each field of a host parameter block goes in the 16-bit block of
// its kind. Host bytes that no row covers are neither read nor written;
// 16-bit bytes that no row covers are zero.
//
// The two sides pack the same fields differently. The host block is a
// structure of the 32-bit host with natural alignment: a field starts at a
// multiple of its element's alignment (1, 2 or 4 bytes; a pair of WORDs is
// aligned to 2), so the host has gaps. The 16-bit block is packed to one
// byte: each field follows the one before. A field has the same size on
// both sides, and a pointer is a flat address on one side and a 16:16
// address on the other. thunk_layout_tests works the rows out from each
// block's fields by these rules and compares them with the tables here.
#pragma once

#include <cstdint>
#include <span>

namespace xlbr {

struct BlockRow {
  uint16_t host;     // offset in the host block
  uint16_t off16;    // offset in the 16-bit block
  uint16_t size;     // bytes
  bool copied_back;  // written back into the host block after the call
  bool pointer;      // a 4-byte address the thunk maps to 16:16
};

enum class Extra : uint8_t {
  none,
  far_from_host,  // kind 1: P read from the host block, passed as a far pointer
  word_from_16,   // kind 3: P read from the 16-bit block, passed as a WORD
};

struct BlockKind {
  std::span<const BlockRow> rows;
  std::span<const uint16_t> pointer_offsets;  // 16-bit offsets of the pointer rows
  uint16_t size16;
  unsigned ut32_index;
  Extra extra;
  uint16_t extra_offset;  // host offset (kind 1) or 16-bit offset (kind 3)
};

// The layout of kinds 1..4, or null for any other kind.
const BlockKind* block_kind(unsigned kind);

}  // namespace xlbr
