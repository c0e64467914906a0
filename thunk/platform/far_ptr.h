// 16:16 addresses, flat addresses and the 16-bit result registers, as the
// stand-in platform layer hands them between the 32-bit and the 16-bit side.
#pragma once

#include <cstdint>
#include <cstring>

namespace k32 {

static_assert(sizeof(void*) == 4, "the thunk layer is built for 32 bits (-m32)");

// A segmented 16:16 address: selector in the high word, offset in the low
// word. It is never dereferenced directly; MapSL turns it into a flat address.
struct FarPtr16 {
  uint32_t raw = 0;

  constexpr uint16_t selector() const { return static_cast<uint16_t>(raw >> 16); }
  constexpr uint16_t offset() const { return static_cast<uint16_t>(raw & 0xFFFFu); }
  constexpr bool is_null() const { return raw == 0; }
  static constexpr FarPtr16 make(uint16_t sel, uint16_t off) {
    return FarPtr16{static_cast<uint32_t>(sel) << 16 | off};
  }
  friend constexpr bool operator==(FarPtr16, FarPtr16) = default;
};

// DX:AX as a 16-bit routine leaves them.
struct Regs16 {
  uint16_t ax = 0;
  uint16_t dx = 0;
};

// Flat addresses travel as 32-bit values inside blocks and argument images.
inline uint32_t flat_of(const void* p) {
  return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p));
}
template <class T = uint8_t>
inline T* ptr_of(uint32_t flat) {
  return reinterpret_cast<T*>(static_cast<uintptr_t>(flat));
}

// Unaligned little-endian field access inside byte blocks.
inline uint32_t load32(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
inline void store32(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }
inline uint16_t load16(const uint8_t* p) {
  uint16_t v;
  std::memcpy(&v, p, 2);
  return v;
}
inline void store16(uint8_t* p, uint16_t v) { std::memcpy(p, &v, 2); }

}  // namespace k32
