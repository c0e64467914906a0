// A test-only stand-in for the 16-bit companion library "Xlbr9516.DLL". It
// exports the 16-bit halves of both thunk scripts, decodes every call that
// arrives through ut32 into its declared arguments, records it, and lets the
// test decide the answer (and act on the blocks it was handed). It also makes
// the 16-bit side's calls into the ut16 routines.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "../platform/far_ptr.h"

namespace xlbr16 {

// One call that arrived through ut32: its index and arguments in declared
// order; WORD arguments as their 16 bits, far pointers as raw 16:16 values.
struct Call {
  unsigned index = 0;
  std::vector<uint32_t> args;
  uint32_t slot = 0;  // the code slot of ut32_ThunkData32 the call came through
  // The argument image as it arrived, from the stack pointer upwards; its
  // size is what the caller pushed, whatever the script says.
  std::vector<uint8_t> image;
};

using Handler = std::function<k32::Regs16(const Call&)>;

// The handler answers every call from now on; without one the answer is 0.
void set_handler(Handler handler);
// The 16-bit loader's answer to ut32 index 15 (LoadLibrary16), for handlers
// that want a loader rather than a fixed answer. A 16-bit path buffer holds
// kMaxPath16 bytes, so a path of more than kMaxPath16 - 1 characters is
// refused with 3 (path not found); a file that does not exist gets 2 (file
// not found); any other path is loaded and answered with kLoadedInstance.
inline constexpr uint32_t kMaxPath16 = 128;
inline constexpr uint16_t kLoadedInstance = 0x1F46;
k32::Regs16 load_library16(const Call& call);

// Drops the handler and the record of calls.
void reset();
std::vector<Call> calls();

// Calls ut16 index `index`, pushing `args` (the host procedure first) in the
// forms of the script. False when the script is not connected.
bool call32(unsigned index, const std::vector<uint32_t>& args, k32::Regs16& out);
// The same with an argument image of the caller's own making.
bool call32_raw(unsigned index, const uint8_t* sp, uint16_t bytes, k32::Regs16& out);

// True once the platform has handed this side the ut16 routine table, and the
// table itself (for checking where it lies).
const void* bound_routines32();

}  // namespace xlbr16

// How many calls have reached a ut32 routine of this copy of the companion
// since it was loaded, malformed ones included. Unmangled, so that a program
// that never links the companion can look it up in the copy the platform
// loaded.
extern "C" __attribute__((visibility("default"))) unsigned xlbr16_routine_calls();
