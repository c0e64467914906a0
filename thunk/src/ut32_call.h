// Calls from this library into the companion through the ut32 script.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>

namespace xlbr {

// Calls ut32 entry `index` with `values` in declared order and returns the
// result widened as the script says (0 for entries without one, and when the
// script is not connected). WORD values are cut to their low 16 bits; far
// pointer and block values are flat addresses, mapped to 16:16 for the call
// and released after it.
uint32_t call_ut32(unsigned index, std::initializer_list<uint32_t> values);

// A block call (ut32 indexes 0..4). The 16-bit side gets a far pointer to a
// copy of block16 in which every field at `pointer_offsets` is mapped to
// 16:16; after the call the whole copy comes back into block16 with those
// fields converted to flat addresses, and then every mapping is released.
// `extra` is the sixth argument of indexes 1 and 3.
struct BlockCall {
  unsigned index;
  uint32_t entry;
  uint8_t* block16;
  std::size_t size;
  std::span<const uint16_t> pointer_offsets;
  uint32_t data;
  uint32_t result;
  uint16_t selector;
  std::optional<uint32_t> extra;
};
void call_block_entry(const BlockCall& call);

}  // namespace xlbr
