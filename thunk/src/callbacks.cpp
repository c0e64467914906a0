/*
 * Passes calls from the 16-bit side on to host procedures, whose flat address comes as the first
 * argument. The exports pop their own arguments while host procedures leave that to the caller,
 * and call_host bridges the two conventions. SpaceProc32 also updates the host block before its
 * call.
 */
#include "callbacks.h"

#include "../platform/far_ptr.h"
#include "kind1_state.h"

namespace {

// A null procedure is not called (the 16-bit side gets 0).
template <class... A>
u32 call_host(u32 proc, A... args) {
  if (proc == 0) return 0;
  using Fn = u32(__attribute__((cdecl))*)(A...);
  // The function type is built from the arguments passed, so each wrapper must hand over exactly
  // as many as its host procedure takes.
  return reinterpret_cast<Fn>(k32::ptr_of<void>(proc))(args...);
}

}  // namespace

XLBR_API u32 DeleteResource32(u32 p, u32 a, u32 b) noexcept { return call_host(p, a, b); }
// Six 4-byte arguments arrive, 24 bytes in all; the host procedure receives the last five, 20
// bytes.
XLBR_API u32 DisplayPixels32(u32 p, u32 a, u32 b, u32 c, u32 d, u32 e) noexcept {
  return call_host(p, a, b, c, d, e);
}
XLBR_API u32 CB_Event32(u32 p, u32 a) noexcept { return call_host(p, a); }
XLBR_API u32 AddResource32(u32 p, u32 a, u32 b) noexcept { return call_host(p, a, b); }
XLBR_API u32 GetResource32(u32 p, u32 a, u32 b) noexcept { return call_host(p, a, b); }
XLBR_API u32 CountResources32(u32 p, u32 a) noexcept { return call_host(p, a); }
XLBR_API u32 BufferSpace32(u32 p) noexcept { return call_host(p); }
XLBR_API u32 FreeBuffer32(u32 p, u32 a) noexcept { return call_host(p, a); }
XLBR_API u32 UnlockBuffer32(u32 p, u32 a) noexcept { return call_host(p, a); }
XLBR_API u32 LockBuffer32(u32 p, u32 a, u32 b) noexcept { return call_host(p, a, b); }
XLBR_API u32 AllocateBuffer32(u32 p, u32 a, u32 b) noexcept { return call_host(p, a, b); }
XLBR_API u32 UnlockHandle32(u32 p, u32 a) noexcept { return call_host(p, a); }
XLBR_API u32 LockHandle32(u32 p, u32 a, u32 b) noexcept { return call_host(p, a, b); }
XLBR_API u32 SetHandleSize32(u32 p, u32 a, u32 b) noexcept { return call_host(p, a, b); }
XLBR_API u32 GetHandleSize32(u32 p, u32 a) noexcept { return call_host(p, a); }
XLBR_API u32 DisposeHandle32(u32 p, u32 a) noexcept { return call_host(p, a); }
XLBR_API u32 NewHandle32(u32 p, u32 a) noexcept { return call_host(p, a); }
XLBR_API u32 SpaceProc32(u32 p, u32 block16) noexcept {
  // The copy comes first so that the host procedure finds current values in its block; it is made
  // even when the procedure is null.
  xlbr::copy_back_kind1_rows(k32::ptr_of<const uint8_t>(block16));
  return call_host(p);
}
XLBR_API u32 HostProc32(u32 p, u32 a, u32 b) noexcept { return call_host(p, a, b); }
XLBR_API u32 Progress32(u32 p, u32 a, u32 b) noexcept { return call_host(p, a, b); }
XLBR_API u32 TestAbort32(u32 p) noexcept { return call_host(p); }
