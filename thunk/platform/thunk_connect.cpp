/*
 * Binds the 32-bit half of a thunk script to its 16-bit half in a companion library opened with
 * dlopen, and routes calls across that bond in both directions. Attach writes a BoundRecord into
 * the 32-bit half itself; FT_Thunk later trusts that record, and detach reads it to find what to
 * undo, so no separate table of connections exists. Calls the other way go through routines32, a
 * pointer set in the companion's half. The events list and the set of refused instances are shared
 * by all threads under their own mutexes, while call depth and current code slot are per thread.
 */
#include "thunk_connect.h"

#include <dlfcn.h>
#include <link.h>
#include <strings.h>

#include <cstring>
#include <mutex>
#include <set>
#include <string>

#include "connect_log.h"
#include "settings.h"
#include "win32.h"

namespace k32 {
namespace {

constexpr uint32_t kHalf32Size3216 = 100;  // size of an "LS01" 32-bit half
constexpr uint32_t kPlatformArea1632 = 0x24;
constexpr uint32_t kNameOffsetField = 0x20;
constexpr uint8_t kCodeFill = 0xCC;

std::string folder_of(const void* address) {
  Dl_info info{};
  if (dladdr(address, &info) == 0 || info.dli_fname == nullptr) return std::string(1, '.');
  std::string self(info.dli_fname);
  auto slash = self.rfind('/');
  return slash == std::string::npos ? std::string(1, '.') : self.substr(0, slash);
}

// "Xlbr9516.DLL" is the file libXlbr9516.so in the module path, or else in
// the folder of the library that holds data32.
std::string library_file(const char* library16, const void* data32) {
  std::string dir = setting(Setting::module_path);
  if (dir.empty()) dir = folder_of(data32);
  std::string stem(library16);
  if (auto dot = stem.rfind('.'); dot != std::string::npos) stem.resize(dot);
  return dir + "/lib" + stem + ".so";
}

uint8_t* bytes(void* p) { return static_cast<uint8_t*>(p); }

BoundRecord* record_at(uint8_t* data32, uint32_t offset) {
  return reinterpret_cast<BoundRecord*>(data32 + offset);
}

// Where the records of a 32-bit half live: both code slots of "LS01", the
// platform area of "SL01".
int record_offsets(const uint8_t* data32, uint32_t out[2]) {
  // Offset 0x20 means different things in the two formats: here it holds the offset of the second
  // code slot, in "SL01" the distance from the name text to the routine table. A return of 0 makes
  // connect refuse the half and disconnect leave it alone.
  if (std::memcmp(data32, kSignature3216, 4) == 0) {
    out[0] = load32(data32 + 0x1C);
    out[1] = load32(data32 + 0x20);
    for (int i = 0; i < 2; ++i) {
      if (out[i] < 0x24 || out[i] + sizeof(BoundRecord) > kHalf32Size3216) return 0;
    }
    return 2;
  }
  if (std::memcmp(data32, kSignature1632, 4) == 0) {
    out[0] = kPlatformArea1632;
    return 1;
  }
  return 0;
}

int connect(uint8_t* data32, const char* name16, const char* library16, const char* library32) {
  uint32_t offsets[2];
  int n = record_offsets(data32, offsets);
  if (n == 0 || name16 == nullptr || library16 == nullptr || library32 == nullptr) {
    SetLastError(kErrorGenFailure);
    return 0;
  }
  std::string file = library_file(library16, data32);
  // A successful dlopen takes one reference on the companion. It is given back below if the halves
  // disagree; otherwise the records carry the handle until disconnect closes it.
  void* module = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) {
    SetLastError(kErrorModNotFound);
    return 0;
  }
  auto* half16 = static_cast<ThunkData16*>(dlsym(module, name16));
  // Comparing with the 32-bit half's own signature also ensures that both halves describe the same
  // call direction.
  bool agrees = half16 != nullptr && std::memcmp(half16->signature, data32, 4) == 0 &&
                half16->checksum == load32(data32 + 4) && half16->library32 != nullptr &&
                strcasecmp(half16->library32, library32) == 0;
  if (!agrees) {
    dlclose(module);
    SetLastError(kErrorGenFailure);
    return 0;
  }
  if (n == 1) {
    // The distance is signed and in bytes, so the table may lie before the name: with name16 at
    // 0x5000 and a stored 0xFFFFFF00 (-256) it is at 0x4F00. This works only if name16 points at
    // the original text, not at a copy.
    auto rel = static_cast<int32_t>(load32(data32 + kNameOffsetField));
    half16->routines32 = reinterpret_cast<const Routine*>(name16 + rel);
  }
  for (int i = 0; i < n; ++i) {
    *record_at(data32, offsets[i]) = BoundRecord{kBoundMagic, half16, module, offsets[i]};
  }
  return 1;
}

void disconnect(uint8_t* data32) {
  uint32_t offsets[2];
  int n = record_offsets(data32, offsets);
  void* module = nullptr;
  for (int i = 0; i < n; ++i) {
    BoundRecord* r = record_at(data32, offsets[i]);
    // Without the magic nothing was bound here, so detaching after a failed attach, or a second
    // time, does nothing.
    if (r->magic != kBoundMagic) continue;
    // half16 lies inside the companion, so this write must come before the dlclose below.
    if (n == 1) r->half16->routines32 = nullptr;
    module = r->module16;
    // Either fill destroys the magic, so later calls through the slot are refused.
    std::memset(r, n == 2 ? kCodeFill : 0, sizeof *r);
  }
  // Both slots of an "LS01" half hold the same handle from a single dlopen, hence one close after
  // the loop.
  if (module != nullptr) dlclose(module);
}

std::mutex events_mutex;
std::vector<ConnectEvent> events;

int noted(void* data32, const char* name16, uint32_t reason, int result) {
  try {
    std::lock_guard lock(events_mutex);
    events.push_back({flat_of(data32), name16 ? name16 : "", reason, result});
  } catch (...) {  // out of memory: the record is for checks only
  }
  return result;
}

// The result goes back to the library's entry code, so exceptions from building the path are
// turned into a plain failure. Detach answers 1 whether or not anything was bound.
int connect_for(void* data32, const char* name16, const char* library16, const char* library32,
                uint32_t reason) {
  if (data32 == nullptr) return 0;
  if (reason == kDllProcessAttach) {
    try {
      return connect(bytes(data32), name16, library16, library32);
    } catch (...) {  // out of memory while resolving the companion
      SetLastError(kErrorGenFailure);
      return 0;
    }
  }
  if (reason == kDllProcessDetach) disconnect(bytes(data32));
  return 1;
}

std::mutex refused_mutex;
std::set<uint32_t> refused_instances;
thread_local int depth = 0;
thread_local uint32_t code_slot = 0;

// Marks the slot of a 32-to-16 call for its duration; a callback that calls
// back into the 16-bit side nests inside it.
class SlotScope {
 public:
  // Saving the previous value lets nested calls unwind: a call through slot 0x24 whose callback
  // enters through another slot sees 0x24 again once the inner call returns.
  explicit SlotScope(uint32_t slot) : saved_(code_slot) { code_slot = slot; }
  ~SlotScope() { code_slot = saved_; }
  SlotScope(const SlotScope&) = delete;
  SlotScope& operator=(const SlotScope&) = delete;

 private:
  uint32_t saved_;
};

}  // namespace

int ThunkConnect32(void* data32, const char* name16, const char* library16, const char* library32,
                   uint32_t /*instance*/, uint32_t reason) {
  return noted(data32, name16, reason, connect_for(data32, name16, library16, library32, reason));
}

std::vector<ConnectEvent> connect_events() {
  std::lock_guard lock(events_mutex);
  return events;
}

bool FT_Thunk(const void* data32, uint32_t slot_field, uint32_t index, const Frame16& frame,
              Regs16& out) {
  out = Regs16{};
  const auto* d = static_cast<const uint8_t*>(data32);
  if (d == nullptr || !frame.ok() || slot_field + 4 > kHalf32Size3216) return false;
  uint32_t slot = load32(d + slot_field);
  if (slot < 0x24 || slot + sizeof(BoundRecord) > kHalf32Size3216) return false;
  // The record is copied out, so the slot needs no particular alignment and the values used below
  // stay the same while the routine runs.
  BoundRecord r;
  std::memcpy(&r, d + slot, sizeof r);
  if (r.magic != kBoundMagic || r.slot != slot || index >= r.half16->entries) return false;
  SlotScope scope(r.slot);
  out = r.half16->routines16[index](frame.sp(), frame.size());
  return true;
}

uint32_t current_code_slot() { return code_slot; }

bool call_32bit_routine(const ThunkData16& half16, uint32_t index, const Frame16& frame,
                        Regs16& out) {
  out = Regs16{};
  // routines32 is null before attach and again after detach, which is how an unconnected script is
  // recognised.
  if (half16.routines32 == nullptr || index >= half16.entries || !frame.ok()) return false;
  out = half16.routines32[index](frame.sp(), frame.size());
  return true;
}

void K32Thk1632Prolog() { ++depth; }
void K32Thk1632Epilog() { --depth; }
int thunk_depth() { return depth; }

int run_dll_entry(uint32_t instance, DllEntry entry, uint32_t reason) {
  // The entry point runs before refused_mutex is taken, so it can itself load libraries without
  // deadlocking on it.
  int ok = entry(instance, reason);
  if (reason == kDllProcessAttach) {
    std::lock_guard lock(refused_mutex);
    if (ok) {
      // A load address can be reused after an unload, so a successful attach clears a refusal left
      // by an earlier library there.
      refused_instances.erase(instance);
    } else {
      refused_instances.insert(instance);
    }
  }
  return ok;
}

void* LoadLibraryA(const char* path) {
  // dlopen runs the library's initialisers before returning, so a refusal noted during them is
  // already in the set when it is looked up below.
  void* module = path ? dlopen(path, RTLD_NOW | RTLD_LOCAL) : nullptr;
  if (module == nullptr) {
    SetLastError(kErrorModNotFound);
    return nullptr;
  }
  link_map* map = nullptr;
  bool refused = false;
  if (dlinfo(module, RTLD_DI_LINKMAP, &map) == 0 && map != nullptr) {
    std::lock_guard lock(refused_mutex);
    // The lookup matches only if run_dll_entry was given the library's load base, l_addr, as its
    // instance.
    refused = refused_instances.count(static_cast<uint32_t>(map->l_addr)) != 0;
  }
  if (refused) {
    dlclose(module);
    SetLastError(kErrorDllInitFailed);
    return nullptr;
  }
  return module;
}

void FreeLibrary(void* module) {
  if (module != nullptr) dlclose(module);
}

}  // namespace k32
