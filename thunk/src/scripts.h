// The two thunk scripts that bind Xlbr9532 to its 16-bit companion: for each
// index the argument forms (in declared order) and the result form. Both
// halves are built from this header, and each half carries the checksum of
// its script, so a companion built from other scripts is refused at load.
#pragma once

#include <cstddef>
#include <cstdint>

namespace xlbr::script {

enum class Arg : uint8_t {
  word,   // low 16 bits of a 32-bit value
  byte,   // low 8 bits, travelling as a WORD
  dword,  // 32 bits unchanged
  far,    // flat address on the 32-bit side, 16:16 on the 16-bit side
  block,  // far pointer to a parameter block copy
};

enum class Res : uint8_t {
  none,
  word_sx,  // AX, sign-extended
  word_zx,  // AX, zero-extended
  dword,    // DX:AX
  far,      // DX:AX as 16:16, converted to a flat address
  low16,    // the 16-bit side receives the low 16 bits in AX
  full32,   // the 16-bit side receives all 32 bits in DX:AX
};

struct Entry {
  uint8_t argc;
  Arg args[6];
  Res result;
};

constexpr unsigned width16(Arg a) { return (a == Arg::word || a == Arg::byte) ? 2 : 4; }

constexpr unsigned arg_bytes(const Entry& e) {
  unsigned n = 0;
  for (unsigned i = 0; i < e.argc; ++i) n += width16(e.args[i]);
  return n;
}

using enum Arg;

// 32-bit caller, 16-bit routine. Indexes 0..4 are the block calls.
inline constexpr Entry ut32[16] = {
    {5, {dword, block, far, far, word}, Res::none},        // 0 kind 2
    {6, {dword, block, far, far, word, far}, Res::none},   // 1 kind 1
    {5, {dword, block, far, far, word}, Res::none},        // 2 kind 4
    {6, {dword, block, far, far, word, word}, Res::none},  // 3 kind 3
    {5, {dword, block, far, far, word}, Res::none},        // 4 selector 0
    {2, {word, far}, Res::dword},                          // 5 GetProcAddress16
    {1, {word}, Res::word_sx},                             // 6 FreeResource16
#ifdef XLBR_OTHER_SCRIPT
    {1, {word}, Res::word_sx},  // 7 (a different script)
#else
    {1, {word}, Res::word_zx},  // 7 lclose16
#endif
    {3, {far, far, word}, Res::word_zx},  // 8 OpenFile16
    {1, {word}, Res::word_sx},            // 9 UnlockResource16
    {2, {word, word}, Res::dword},        // 10 SizeofResource16
    {1, {word}, Res::far},                // 11 LockResource16
    {2, {word, word}, Res::word_zx},      // 12 LoadResource16
    {3, {word, far, far}, Res::word_zx},  // 13 FindResource16
    {1, {word}, Res::word_sx},            // 14 FreeLibrary16
    {1, {far}, Res::word_zx},             // 15 LoadLibrary16
};

// 16-bit caller, 32-bit routine. The first argument is always the host
// procedure's address.
inline constexpr Entry ut16[21] = {
    {3, {dword, dword, word}, Res::low16},                    // 0 DeleteResource32
    {6, {dword, far, far, dword, dword, dword}, Res::low16},  // 1 DisplayPixels32
    {2, {dword, far}, Res::low16},                            // 2 CB_Event32
    {3, {dword, dword, far}, Res::low16},                     // 3 AddResource32
    {3, {dword, dword, word}, Res::full32},                   // 4 GetResource32
    {2, {dword, dword}, Res::low16},                          // 5 CountResources32
    {1, {dword}, Res::full32},                                // 6 BufferSpace32
    {2, {dword, dword}, Res::low16},                          // 7 FreeBuffer32
    {2, {dword, dword}, Res::low16},                          // 8 UnlockBuffer32
    {3, {dword, dword, byte}, Res::full32},                   // 9 LockBuffer32
    {3, {dword, dword, far}, Res::low16},                     // 10 AllocateBuffer32
    {2, {dword, far}, Res::low16},                            // 11 UnlockHandle32
    {3, {dword, far, byte}, Res::full32},                     // 12 LockHandle32
    {3, {dword, far, dword}, Res::low16},                     // 13 SetHandleSize32
    {2, {dword, far}, Res::full32},                           // 14 GetHandleSize32
    {2, {dword, far}, Res::low16},                            // 15 DisposeHandle32
    {2, {dword, dword}, Res::full32},                         // 16 NewHandle32
    {2, {dword, far}, Res::full32},                           // 17 SpaceProc32
    {3, {dword, word, far}, Res::low16},                      // 18 HostProc32
    {3, {dword, dword, dword}, Res::low16},                   // 19 Progress32
#ifdef XLBR_OTHER_UT16_SCRIPT
    {1, {dword}, Res::full32},  // 20 (a different script)
#else
    {1, {dword}, Res::low16},   // 20 TestAbort32
#endif
};

// Bytes the 16-bit side pushes per ut16 index, procedure address included.
inline constexpr uint8_t ut16_arg_bytes[21] = {10, 24, 8,  12, 10, 8, 4, 8,  8,  10, 12,
                                               8,  10, 12, 8,  8,  8, 8, 10, 12, 4};

template <std::size_t N>
constexpr uint32_t checksum(const Entry (&table)[N]) {
  uint32_t h = 2166136261u;  // FNV-1a over the forms
  auto mix = [&h](uint8_t b) { h = (h ^ b) * 16777619u; };
  for (const Entry& e : table) {
    mix(e.argc);
    for (unsigned i = 0; i < e.argc; ++i) mix(static_cast<uint8_t>(e.args[i]));
    mix(static_cast<uint8_t>(e.result));
  }
  return h;
}

constexpr bool ut16_sizes_agree() {
  for (unsigned i = 0; i < 21; ++i) {
    if (arg_bytes(ut16[i]) != ut16_arg_bytes[i]) return false;
  }
  return true;
}
static_assert(ut16_sizes_agree(), "ut16 forms disagree with the 16-bit argument sizes");

inline constexpr uint32_t kUt32Checksum = checksum(ut32);
inline constexpr uint32_t kUt16Checksum = checksum(ut16);

inline constexpr char kLibrary16[] = "Xlbr9516.DLL";
inline constexpr char kLibrary32[] = "Xlbr9532.DLL";
inline constexpr char kUt32Name16[] = "ut32_ThunkData16";
inline constexpr char kUt16Name16[] = "ut16_ThunkData16";

}  // namespace xlbr::script
