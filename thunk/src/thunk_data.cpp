/*
 * Builds the 32-bit halves of both scripts at compile time and connects them to the 16-bit
 * companion while the library loads. The constructor runs dll_entry with the attach reason and
 * keeps the outcome in a flag that library_attached reports; the destructor runs dll_entry again
 * with the detach reason.
 */
#include "thunk_data.h"

#include <dlfcn.h>

#include "../platform/thunk_connect.h"
#include "api.h"
#include "scripts.h"

namespace {

constexpr xlbr::Ut32Half make_ut32_half() {
  xlbr::Ut32Half h{};
  const char sig[] = "LS01", sig2[] = "LB01";
  for (int i = 0; i < 4; ++i) {
    h.signature[i] = sig[i];
    h.signature2[i] = sig2[i];
  }
  h.checksum = xlbr::script::kUt32Checksum;
  // These offsets must match where plain_code and block_code lie in this half: 0x24 is 36, and 36
  // + 32 bytes of plain_code is 0x44.
  h.plain_slot = 0x24;
  h.block_slot = 0x44;
  for (int i = 0; i < 32; ++i) {
    h.plain_code[i] = 0xCC;
    h.block_code[i] = 0xCC;
  }
  return h;
}

constexpr xlbr::Ut16Half make_ut16_half() {
  xlbr::Ut16Half h{};
  const char sig[] = "SL01", sig2[] = "LB01";
  for (int i = 0; i < 4; ++i) {
    h.signature[i] = sig[i];
    h.signature2[i] = sig2[i];
  }
  h.checksum = xlbr::script::kUt16Checksum;
  // 21 routine addresses of 4 bytes make 84, so a change in their number changes this value too.
  h.table_offset = -84;
  return h;
}

bool attached = false;

// The entry point: connects both scripts, passing every reason through.
int dll_entry(uint32_t instance, uint32_t reason) {
  using namespace xlbr::script;
  if (!k32::ThunkConnect32(&ut32_ThunkData32, kUt32Name16, kLibrary16, kLibrary32, instance,
                           reason))
    return 0;
  if (!k32::ThunkConnect32(&ut16_ThunkData32, xlbr::ut16_tail.name, kLibrary16, kLibrary32,
                           instance, reason)) {
    return 0;
  }
  return 1;
}

uint32_t own_instance() {
  // Looking up an address inside this library yields its own load base rather than the host
  // program's.
  Dl_info info{};
  if (dladdr(&ut32_ThunkData32, &info) == 0) return 0;
  return k32::flat_of(info.dli_fbase);
}

__attribute__((constructor)) void on_load() {
  attached = k32::run_dll_entry(own_instance(), &dll_entry, k32::kDllProcessAttach) != 0;
}

__attribute__((destructor)) void on_unload() {
  // Cleared before the detach, so library_attached already answers false while the scripts are
  // being disconnected.
  attached = false;
  k32::run_dll_entry(own_instance(), &dll_entry, k32::kDllProcessDetach);
}

}  // namespace

// Writable: the platform writes its records into them when it connects.
extern "C" {
__attribute__((visibility("default"))) constinit xlbr::Ut32Half ut32_ThunkData32 = make_ut32_half();
__attribute__((visibility("default"))) constinit xlbr::Ut16Half ut16_ThunkData32 = make_ut16_half();
}

namespace xlbr {
bool library_attached() { return attached; }
}  // namespace xlbr
