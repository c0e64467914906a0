// The test host: loads Xlbr9532 with dlopen, as a 32-bit host program would,
// and reaches its exports through callee-pops function pointers.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "../companion/companion.h"
#include "../platform/far_ptr.h"
#include "../platform/selectors.h"

#define XLBR_STDCALL __attribute__((stdcall))

struct Xlbr {
  void(XLBR_STDCALL* XlbrCall16BitPlugin)(uint32_t, void*, uint32_t*, uint16_t*, uint32_t,
                                          uint32_t);
  uint32_t(XLBR_STDCALL* LoadLibrary16)(const char*);
  uint32_t(XLBR_STDCALL* GetProcAddress16)(uint32_t, const char*);
  uint32_t(XLBR_STDCALL* FreeLibrary16)(uint32_t);
  uint32_t(XLBR_STDCALL* FindResource16)(uint32_t, const char*, const char*);
  uint32_t(XLBR_STDCALL* LoadResource16)(uint32_t, uint32_t);
  void*(XLBR_STDCALL* LockResource16)(uint32_t);
  uint32_t(XLBR_STDCALL* SizeofResource16)(uint32_t, uint32_t);
  uint32_t(XLBR_STDCALL* UnlockResource16)(uint32_t);
  uint32_t(XLBR_STDCALL* FreeResource16)(uint32_t);
  uint32_t(XLBR_STDCALL* OpenFile16)(const char*, void*, uint32_t);
  uint32_t(XLBR_STDCALL* lclose16)(uint32_t);
  uint32_t(XLBR_STDCALL* OpenDriver16)(uint32_t);
  void(XLBR_STDCALL* CloseDriver16)(uint32_t);
  uint32_t(XLBR_STDCALL* sendDriverMessage16)(uint32_t, uint32_t, uint32_t, uint32_t);
  uint32_t(XLBR_STDCALL* MemManInfo16)(uint32_t);
  void (*FreeDosMemory)();
  const uint8_t* ut32_ThunkData32;
  const uint8_t* ut16_ThunkData32;
};

// Loads the library on first use; a failed load fails the calling test.
const Xlbr& xlbr();

// Moves the platform's selector cursor on until the selectors it hands out
// next have both bytes set, as in a process that has been mapping for a
// while, so that a conversion keeping only a selector's low byte shows.
void skip_low_selectors();

// Calls XlbrCall16BitPlugin from a stack whose next few pages have just been
// filled with a fixed pattern, so that the library's temporary blocks start
// out dirty and one that is not cleared shows.
void call_plugin(uint32_t entry, void* block, uint32_t* data, uint16_t* result, uint32_t selector,
                 uint32_t kind);

// Every host test starts with a clean companion and selectors whose high
// byte is set, and checks on the way out that each selector and fix the
// library made has been released, and that every call the companion
// received had the argument image the interface gives its index.
class HostTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  std::size_t selectors_before_ = 0;
};

// Bytes at a 16:16 address, valid while its selector is mapped.
inline uint8_t* at16(uint32_t far) { return k32::ptr_of(k32::MapSL(k32::FarPtr16{far})); }
