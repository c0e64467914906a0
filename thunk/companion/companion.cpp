/*
 * Acts as the 16-bit side of a two-way call bridge. Calls from the 32-bit library enter through a
 * table of 16 small routines that funnel into one dispatcher, which decodes the stack bytes by the
 * script tables, logs the call and passes it to the installed handler. Calls the other way go
 * through a second table whose 32-bit routine pointer starts null. The handler and the log share
 * one mutex.
 */
#include "companion.h"

#include <sys/stat.h>

#include <array>
#include <atomic>
#include <cstring>
#include <mutex>
#include <utility>

#include "../platform/frame16.h"
#include "../platform/selectors.h"
#include "../platform/thunk_connect.h"
#include "../src/scripts.h"

namespace xlbr16 {
namespace {

std::mutex mutex;
Handler handler;
std::vector<Call> log;
// Not cleared by reset(), so a caller wanting a count for one step has to compare two readings.
std::atomic<unsigned> routine_calls{0};

k32::Regs16 dispatch(unsigned index, const uint8_t* sp, uint16_t bytes) {
  ++routine_calls;
  const auto& e = xlbr::script::ut32[index];
  Call call;
  call.index = index;
  call.slot = k32::current_code_slot();
  call.image.assign(sp, sp + bytes);
  k32::Frame16Reader in(sp, bytes);
  for (unsigned i = 0; i < e.argc; ++i) {
    // Narrow arguments take 2 bytes and the others 4, so one of each needs a frame of exactly 6
    // bytes; with 8, 2 are left over and the handler is skipped.
    const bool narrow = xlbr::script::width16(e.args[i]) == 2;
    call.args.push_back(narrow ? in.word() : in.dword());
  }
  Handler h;
  {
    // The handler is copied here and run after the lock is released, so it may itself call
    // calls(), reset() or set_handler() without deadlocking.
    std::lock_guard lock(mutex);
    // Logged before the frame is checked, so calls with a malformed frame show up too.
    log.push_back(call);
    h = handler;
  }
  if (!in.ok() || in.left() != 0) return {};
  return h ? h(call) : k32::Regs16{};
}

// The index is baked into each instantiation because a routine receives only the stack pointer and
// byte count.
template <unsigned I>
k32::Regs16 routine16(const uint8_t* sp, uint16_t bytes) {
  return dispatch(I, sp, bytes);
}

template <std::size_t... I>
constexpr std::array<k32::Routine, sizeof...(I)> make_routines(std::index_sequence<I...>) {
  return {&routine16<I>...};
}

constinit const auto routines16 = make_routines(std::make_index_sequence<16>{});

}  // namespace
}  // namespace xlbr16

// The two 16-bit halves, found by name when the 32-bit library connects. A
// copy built without its ut16 half keeps the half to itself, so the platform
// cannot find it.
#ifdef XLBR_NO_UT16_HALF
#define XLBR16_UT16_VISIBILITY "hidden"
#else
#define XLBR16_UT16_VISIBILITY "default"
#endif
extern "C" {
__attribute__((visibility("default")))
k32::ThunkData16 ut32_ThunkData16 = {{'L', 'S', '0', '1'},      xlbr::script::kUt32Checksum,
                                     xlbr::script::kLibrary32,  16,
                                     xlbr16::routines16.data(), nullptr};
__attribute__((visibility(XLBR16_UT16_VISIBILITY)))
k32::ThunkData16 ut16_ThunkData16 = {{'S', 'L', '0', '1'},
                                     xlbr::script::kUt16Checksum,
                                     xlbr::script::kLibrary32,
                                     21,
                                     nullptr,
                                     nullptr};
}

namespace xlbr16 {

void set_handler(Handler h) {
  std::lock_guard lock(mutex);
  handler = std::move(h);
}

k32::Regs16 load_library16(const Call& call) {
  auto answer = [](uint16_t code) { return k32::Regs16{code, 0}; };
  const char* path = call.args.empty()
                         ? nullptr
                         : k32::ptr_of<const char>(k32::MapSL(k32::FarPtr16{call.args[0]}));
  if (path == nullptr) return answer(2);
  // A result equal to the limit means no terminator was found within it, so the longest path
  // accepted is kMaxPath16 - 1 characters.
  if (::strnlen(path, kMaxPath16) == kMaxPath16) return answer(3);
  struct stat st {};
  if (::stat(path, &st) != 0 || !S_ISREG(st.st_mode)) return answer(2);
  return answer(kLoadedInstance);
}

void reset() {
  std::lock_guard lock(mutex);
  handler = nullptr;
  log.clear();
}

std::vector<Call> calls() {
  std::lock_guard lock(mutex);
  return log;
}

bool call32(unsigned index, const std::vector<uint32_t>& args, k32::Regs16& out) {
  out = {};
  if (index >= 21) return false;
  const auto& e = xlbr::script::ut16[index];
  if (args.size() != e.argc) return false;
  k32::Frame16 frame;
  for (unsigned i = 0; i < e.argc; ++i) {
    if (xlbr::script::width16(e.args[i]) == 2) {
      // Keeps only the low 16 bits: 0x12345 is pushed as 0x2345.
      frame.push_word(static_cast<uint16_t>(args[i]));
    } else {
      frame.push_dword(args[i]);
    }
  }
  return k32::call_32bit_routine(ut16_ThunkData16, index, frame, out);
}

// Sends the caller's bytes as they are, without call32's argument count check or packing.
bool call32_raw(unsigned index, const uint8_t* sp, uint16_t bytes, k32::Regs16& out) {
  out = {};
  if (ut16_ThunkData16.routines32 == nullptr || index >= ut16_ThunkData16.entries) return false;
  out = ut16_ThunkData16.routines32[index](sp, bytes);
  return true;
}

const void* bound_routines32() { return ut16_ThunkData16.routines32; }

}  // namespace xlbr16

unsigned xlbr16_routine_calls() { return xlbr16::routine_calls; }
