// The 32-bit routines of the ut16 script: each takes the 16-bit caller's
// argument image, fixes far pointers to flat addresses, calls its callback
// export between the platform's prolog and epilog, releases the fixes and
// answers in DX:AX.
#include <utility>

#include "../platform/frame16.h"
#include "../platform/selectors.h"
#include "../platform/thunk_connect.h"
#include "callbacks.h"
#include "scripts.h"
#include "thunk_data.h"

namespace xlbr {
namespace {

// Chooses the callback at compile time, so each instance holds a single call. The order must
// follow the ut16 table: routine decodes the arguments by entry I, and a callback under another
// index would get slots decoded for a different signature.
template <unsigned I>
u32 forward(const u32* s) {
  if constexpr (I == 0)
    return DeleteResource32(s[0], s[1], s[2]);
  else if constexpr (I == 1)
    return DisplayPixels32(s[0], s[1], s[2], s[3], s[4], s[5]);
  else if constexpr (I == 2)
    return CB_Event32(s[0], s[1]);
  else if constexpr (I == 3)
    return AddResource32(s[0], s[1], s[2]);
  else if constexpr (I == 4)
    return GetResource32(s[0], s[1], s[2]);
  else if constexpr (I == 5)
    return CountResources32(s[0], s[1]);
  else if constexpr (I == 6)
    return BufferSpace32(s[0]);
  else if constexpr (I == 7)
    return FreeBuffer32(s[0], s[1]);
  else if constexpr (I == 8)
    return UnlockBuffer32(s[0], s[1]);
  else if constexpr (I == 9)
    return LockBuffer32(s[0], s[1], s[2]);
  else if constexpr (I == 10)
    return AllocateBuffer32(s[0], s[1], s[2]);
  else if constexpr (I == 11)
    return UnlockHandle32(s[0], s[1]);
  else if constexpr (I == 12)
    return LockHandle32(s[0], s[1], s[2]);
  else if constexpr (I == 13)
    return SetHandleSize32(s[0], s[1], s[2]);
  else if constexpr (I == 14)
    return GetHandleSize32(s[0], s[1]);
  else if constexpr (I == 15)
    return DisposeHandle32(s[0], s[1]);
  else if constexpr (I == 16)
    return NewHandle32(s[0], s[1]);
  else if constexpr (I == 17)
    return SpaceProc32(s[0], s[1]);
  else if constexpr (I == 18)
    return HostProc32(s[0], s[1], s[2]);
  else if constexpr (I == 19)
    return Progress32(s[0], s[1], s[2]);
  else
    return TestAbort32(s[0]);
}

// Instantiated once per ut16 index, with the script entry driving the decoding. Index 12, for
// example, reads a dword, a far pointer and a byte, 4 + 4 + 2 = 10 bytes, into slots 0 to 2.
template <unsigned I>
k32::Regs16 routine(const uint8_t* sp, uint16_t bytes) {
  constexpr const script::Entry& e = script::ut16[I];
  // A caller that pushed a different amount is not following the script.
  if (bytes != script::ut16_arg_bytes[I]) return {};
  k32::Frame16Reader in(sp, bytes);
  // Six is the longest argument list an Entry can declare, so neither array can overflow.
  u32 slots[6] = {};
  k32::FarPtr16 fixed[6];
  unsigned n_fixed = 0;
  for (unsigned i = 0; i < e.argc; ++i) {
    switch (e.args[i]) {
      case script::Arg::word:
      // A byte argument travels as a word, so both forms advance the reader by two bytes.
      case script::Arg::byte: slots[i] = in.word(); break;
      case script::Arg::far: {
        k32::FarPtr16 p = in.far();
        // The 16:16 address is kept because the release after the call takes it, not the flat
        // address placed in the slot.
        fixed[n_fixed++] = p;
        slots[i] = k32::MapSLFix(p);
        break;
      }
      default: slots[i] = in.dword(); break;
    }
  }
  k32::K32Thk1632Prolog();
  const u32 r = forward<I>(slots);
  k32::K32Thk1632Epilog();
  // Released only after the callback has returned, since it works through the flat addresses of
  // these fixes.
  k32::UnMapSLFixArray(n_fixed, fixed);
  const auto ax = static_cast<uint16_t>(r);
  const auto dx = static_cast<uint16_t>(r >> 16);
  // With r = 0xFEDCBA98, full32 answers AX = 0xBA98 and DX = 0xFEDC, while low16 answers the same
  // AX with DX = 0.
  return e.result == script::Res::full32 ? k32::Regs16{ax, dx} : k32::Regs16{ax, 0};
}

template <std::size_t... I>
constexpr Ut16Tail make_tail(std::index_sequence<I...>) {
  return Ut16Tail{{&routine<I>...}, "ut16_ThunkData16"};
}

}  // namespace

// Constant initialization makes the table and name ready before on_load, which passes the name to
// the platform, can run.
constinit const Ut16Tail ut16_tail = make_tail(std::make_index_sequence<21>{});

}  // namespace xlbr
