// The stand-in for the system's flat-thunk services: connecting the halves of
// a thunk script, calling through a connected script in either direction,
// and the loader's view of a library entry point.
//
// Binding: ThunkConnect32 loads the 16-bit library by name (file
// "lib<name without extension>.so" in the XLBR16_PATH folder, or else in the
// folder of the 32-bit library), finds its half of the script by name and
// accepts it only when signature, script checksum and the 32-bit library name
// agree. It then writes a BoundRecord into the 32-bit half: into both code
// slots of an "LS01" half, into the platform area at 0x24 of an "SL01" half;
// for "SL01" it also hands the companion the 32-bit routine table that sits at
// the offset stored at 0x20, counted from the name text.
#pragma once

#include <cstdint>

#include "frame16.h"
#include "thunk_format.h"

namespace k32 {

inline constexpr uint32_t kDllProcessDetach = 0;
inline constexpr uint32_t kDllProcessAttach = 1;
inline constexpr uint32_t kDllThreadAttach = 2;
inline constexpr uint32_t kDllThreadDetach = 3;

// Connects (reason attach) or disconnects (reason detach) one script; other
// reasons are accepted as they are. Returns 1, or 0 when the halves could not
// be bound (the last error says why).
int ThunkConnect32(void* data32, const char* name16, const char* library16, const char* library32,
                   uint32_t instance, uint32_t reason);

// Calls routine `index` of the "LS01" script connected to data32 through the
// code slot whose offset is stored at data32 + slot_field, with the argument
// image `frame`. Returns false (and leaves `out` zero) when the script is not
// connected, the index is outside it or the frame is unusable.
bool FT_Thunk(const void* data32, uint32_t slot_field, uint32_t index, const Frame16& frame,
              Regs16& out);

// The code slot (its offset in the 32-bit half) that the 32-to-16 call under
// way on this thread came through, as the slot's own record says; 0 outside
// such a call. A 16-bit routine reads it to tell plain calls from block calls.
uint32_t current_code_slot();

// The 16-bit side's call into a connected "SL01" script.
bool call_32bit_routine(const ThunkData16& half16, uint32_t index, const Frame16& frame,
                        Regs16& out);

// Bracket every 16-to-32 call; the depth shows whether one is under way.
void K32Thk1632Prolog();
void K32Thk1632Epilog();
int thunk_depth();

// The loader's part: runs a library's entry point for a reason and remembers
// a refused attach, which LoadLibraryA then reports.
using DllEntry = int (*)(uint32_t instance, uint32_t reason);
int run_dll_entry(uint32_t instance, DllEntry entry, uint32_t reason);

// Loads a library as the system would: null with last error 1114 when its
// entry point refused the attach (the library is unloaded again), null with
// last error 126 when it cannot be loaded. FreeLibrary unloads it.
void* LoadLibraryA(const char* path);
void FreeLibrary(void* module);

}  // namespace k32
