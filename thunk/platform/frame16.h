// The argument image of a 16-bit far call with the pascal convention.
//
// Arguments are pushed in the order they are declared, so the first one sits
// at the highest address and the last one at the stack pointer. WORD and
// BYTE arguments take 2 bytes, DWORD and far pointers 4. The callee removes
// the arguments, so its routine gets the image and its size in bytes.
#pragma once

#include <cstdint>

#include "far_ptr.h"

namespace k32 {

class Frame16 {
 public:
  static constexpr uint16_t kCapacity = 32;  // the largest script entry takes 24

  void push_word(uint16_t v);
  void push_dword(uint32_t v);
  void push_far(FarPtr16 p) { push_dword(p.raw); }

  // The image from the stack pointer upwards, and its size.
  const uint8_t* sp() const { return bytes_ + (kCapacity - size_); }
  uint16_t size() const { return size_; }
  // False once a push did not fit; such a frame must not be used.
  bool ok() const { return ok_; }

 private:
  void push(const uint8_t* p, uint16_t n);
  uint8_t bytes_[kCapacity] = {};
  uint16_t size_ = 0;
  bool ok_ = true;
};

// Reads an image in declared order (from the top down).
class Frame16Reader {
 public:
  Frame16Reader(const uint8_t* sp, uint16_t size) : sp_(sp), left_(size) {}

  uint16_t word();
  uint32_t dword();
  FarPtr16 far() { return FarPtr16{dword()}; }

  // Bytes not read yet; 0 after a well-formed read of every argument.
  uint16_t left() const { return left_; }
  // False once a read went past the bottom of the image.
  bool ok() const { return ok_; }

 private:
  const uint8_t* sp_;
  uint16_t left_;
  bool ok_ = true;
};

}  // namespace k32
