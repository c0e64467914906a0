/*
 * Fills the argument image from the top of the buffer downwards and reads it back from the top, so
 * values return in the order they were pushed.
 */
#include "frame16.h"

#include <cstring>

namespace k32 {

void Frame16::push(const uint8_t* p, uint16_t n) {
  // The first refusal is final: later pushes are dropped even if they would fit.
  if (!ok_ || size_ + n > kCapacity) {
    ok_ = false;
    return;
  }
  size_ = static_cast<uint16_t>(size_ + n);
  // A word and then a dword land at bytes 30..31 and 26..29.
  std::memcpy(bytes_ + (kCapacity - size_), p, n);
}

void Frame16::push_word(uint16_t v) {
  uint8_t b[2];
  store16(b, v);
  push(b, 2);
}

void Frame16::push_dword(uint32_t v) {
  uint8_t b[4];
  store32(b, v);
  push(b, 4);
}

uint16_t Frame16Reader::word() {
  if (left_ < 2) {
    ok_ = false;
    return 0;
  }
  left_ = static_cast<uint16_t>(left_ - 2);
  return load16(sp_ + left_);
}

uint32_t Frame16Reader::dword() {
  if (left_ < 4) {
    ok_ = false;
    return 0;
  }
  left_ = static_cast<uint16_t>(left_ - 4);
  return load32(sp_ + left_);
}

}  // namespace k32
