// The four parameter-block layouts as the tests expect them, worked out from
// each block's list of fields by the packing rules of its two sides, not
// copied from the library's tables (src/block_tables.cpp): a slip in a
// table, or in a field list, shows as a difference between the two.
//
// The host block is a C structure of the 32-bit host with natural alignment:
// each field starts at the next multiple of its element's alignment (1, 2 or
// 4 bytes; no field of these blocks is wider than 4 bytes, so the rules of
// i386 System V and of 32-bit Windows agree). The 16-bit block is packed to
// one byte: each field starts right after the one before. A field has the
// same size on both sides; a pointer is a flat address on the host side and
// a 16:16 address on the 16-bit side.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

// A C type as each side declares it.
struct CType {
  const char* host;    // the host's declaration
  const char* side16;  // the 16-bit side's declaration
  uint16_t size;       // bytes, the same on both sides
  uint16_t host_align;
  bool pointer;  // mapped between a flat and a 16:16 address
};

inline constexpr CType kByte{"uint8_t", "BYTE", 1, 1, false};
inline constexpr CType kWord{"int16_t", "WORD", 2, 2, false};
inline constexpr CType kDword{"int32_t", "DWORD", 4, 4, false};
// A structure of two 16-bit values: 4 bytes, aligned as its members.
inline constexpr CType kWordPair{"struct { int16_t, int16_t }", "struct { WORD, WORD }", 4, 2,
                                 false};
inline constexpr CType kPointer{"void*", "void far*", 4, 4, true};

// One field, or an array of `count` like elements.
struct Field {
  const char* name;
  const CType* type;
  uint16_t count;
  bool back;  // copied back into the host block after the call
};

// One field placed on both sides.
struct Row {
  uint16_t host, off16, size;
  bool back, ptr;
  const char* name;
};

struct Layout {
  unsigned kind;
  unsigned ut32_index;
  uint16_t size16;     // the 16-bit block; bytes past the last field are zero
  uint16_t host_size;  // the smallest host block: the end of its last field
  const char* extra;   // the field holding the extra argument of kinds 1 and 3, or null
  std::vector<Row> rows;
};

// The rows of `fields`, placed by the rules above.
std::vector<Row> place_fields(std::span<const Field> fields);

// Kinds 1 to 4, in order.
const std::vector<Layout>& layouts();
// The row named `name` of `layout`, or null.
const Row* row_named(const Layout& layout, const char* name);
