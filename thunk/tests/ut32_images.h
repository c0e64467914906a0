// The argument image of every ut32 index as the 16-bit routine declares it,
// written out from the interface table rather than taken from the library's
// script: WORD 2 bytes, DWORD and far pointers (blocks included) 4, in
// declared order. A form that is wrong in the script shows here even though
// the companion stand-in, built from the same script, still agrees with it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "../companion/companion.h"

struct Ut32Image {
  const char* used_by;
  std::vector<uint8_t> widths;  // per argument, in declared order
};

inline const std::vector<Ut32Image>& ut32_images() {
  static const std::vector<Ut32Image> all = {
      {"plug-in call, kind 2", {4, 4, 4, 4, 2}},      // 0: 18 bytes
      {"plug-in call, kind 1", {4, 4, 4, 4, 2, 4}},   // 1: 22
      {"plug-in call, kind 4", {4, 4, 4, 4, 2}},      // 2: 18
      {"plug-in call, kind 3", {4, 4, 4, 4, 2, 2}},   // 3: 20
      {"plug-in call, selector 0", {4, 4, 4, 4, 2}},  // 4: 18
      {"GetProcAddress16", {2, 4}},                   // 5
      {"FreeResource16", {2}},                        // 6
      {"lclose16", {2}},                              // 7
      {"OpenFile16", {4, 4, 2}},                      // 8
      {"UnlockResource16", {2}},                      // 9
      {"SizeofResource16", {2, 2}},                   // 10
      {"LockResource16", {2}},                        // 11
      {"LoadResource16", {2, 2}},                     // 12
      {"FindResource16", {2, 4, 4}},                  // 13
      {"FreeLibrary16", {2}},                         // 14
      {"LoadLibrary16", {4}},                         // 15
  };
  return all;
}

// The call's image has the size of its index and, read from the top down
// with the widths above, gives exactly the arguments the companion decoded.
::testing::AssertionResult image_follows_the_interface(const xlbr16::Call& call);
