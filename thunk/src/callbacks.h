// The callback targets: each calls the host procedure given first with the
// arguments that follow, in order, with the caller-pops convention, and
// returns its 32-bit result. Far pointers arrive here already flat.
#pragma once

#include <cstdint>

#include "api.h"

using u32 = uint32_t;

XLBR_API u32 DeleteResource32(u32 proc, u32 a, u32 b) noexcept;
XLBR_API u32 DisplayPixels32(u32 proc, u32 a, u32 b, u32 c, u32 d, u32 e) noexcept;
XLBR_API u32 CB_Event32(u32 proc, u32 a) noexcept;
XLBR_API u32 AddResource32(u32 proc, u32 a, u32 b) noexcept;
XLBR_API u32 GetResource32(u32 proc, u32 a, u32 b) noexcept;
XLBR_API u32 CountResources32(u32 proc, u32 a) noexcept;
XLBR_API u32 BufferSpace32(u32 proc) noexcept;
XLBR_API u32 FreeBuffer32(u32 proc, u32 a) noexcept;
XLBR_API u32 UnlockBuffer32(u32 proc, u32 a) noexcept;
XLBR_API u32 LockBuffer32(u32 proc, u32 a, u32 b) noexcept;
XLBR_API u32 AllocateBuffer32(u32 proc, u32 a, u32 b) noexcept;
XLBR_API u32 UnlockHandle32(u32 proc, u32 a) noexcept;
XLBR_API u32 LockHandle32(u32 proc, u32 a, u32 b) noexcept;
XLBR_API u32 SetHandleSize32(u32 proc, u32 a, u32 b) noexcept;
XLBR_API u32 GetHandleSize32(u32 proc, u32 a) noexcept;
XLBR_API u32 DisposeHandle32(u32 proc, u32 a) noexcept;
XLBR_API u32 NewHandle32(u32 proc, u32 a) noexcept;
// Copies the copied-back kind-1 rows from `block16` into the host block of
// the kind-1 call under way (if any, and if block16 is not null), then calls
// proc without arguments.
XLBR_API u32 SpaceProc32(u32 proc, u32 block16) noexcept;
XLBR_API u32 HostProc32(u32 proc, u32 a, u32 b) noexcept;
XLBR_API u32 Progress32(u32 proc, u32 a, u32 b) noexcept;
XLBR_API u32 TestAbort32(u32 proc) noexcept;
