// The 16-bit library, resource and file functions, forwarded to the
// companion through the ut32 script, and the inert driver functions.
#include "../platform/far_ptr.h"
#include "../platform/win32.h"
#include "api.h"
#include "thunk_data.h"
#include "ut32_call.h"

namespace {

// Library not connected: nothing can be forwarded. Only LoadLibrary16
// reports errors, so only it sets the last error for this.
bool refuse() { return !xlbr::library_attached(); }

uint32_t flat(const void* p) { return k32::flat_of(p); }

constexpr uint32_t kPathBuffer = 260;

}  // namespace

XLBR_API uint32_t LoadLibrary16(const char* path) noexcept {
  if (refuse()) {
    k32::SetLastError(k32::kErrorDllInitFailed);
    return 0;
  }
  // The 16-bit loader needs the 8.3 form; when there is none (or it does not
  // fit) the path goes on as given.
  char short_path[kPathBuffer] = {};
  uint32_t n = k32::GetShortPathNameA(path, short_path, kPathBuffer);
  const char* use = (n > 0 && n < kPathBuffer) ? short_path : path;
  uint32_t code = xlbr::call_ut32(15, {flat(use)});
  if (code >= 32) return code;
  k32::SetLastError(code == 0   ? k32::kErrorOutOfMemory
                    : code == 2 ? k32::kErrorFileNotFound
                                : k32::kErrorGenFailure);
  return 0;
}

XLBR_API uint32_t GetProcAddress16(uint32_t module, const char* name) noexcept {
  return refuse() ? 0 : xlbr::call_ut32(5, {module, flat(name)});
}

XLBR_API uint32_t FreeLibrary16(uint32_t module) noexcept {
  return refuse() ? 0 : xlbr::call_ut32(14, {module});
}

XLBR_API uint32_t FindResource16(uint32_t module, const char* name, const char* type) noexcept {
  return refuse() ? 0 : xlbr::call_ut32(13, {module, flat(name), flat(type)});
}

XLBR_API uint32_t LoadResource16(uint32_t module, uint32_t resource) noexcept {
  return refuse() ? 0 : xlbr::call_ut32(12, {module, resource});
}

XLBR_API void* LockResource16(uint32_t global) noexcept {
  return refuse() ? nullptr : k32::ptr_of<void>(xlbr::call_ut32(11, {global}));
}

XLBR_API uint32_t SizeofResource16(uint32_t module, uint32_t resource) noexcept {
  return refuse() ? 0 : xlbr::call_ut32(10, {module, resource});
}

XLBR_API uint32_t UnlockResource16(uint32_t global) noexcept {
  return refuse() ? 0 : xlbr::call_ut32(9, {global});
}

XLBR_API uint32_t FreeResource16(uint32_t global) noexcept {
  return refuse() ? 0 : xlbr::call_ut32(6, {global});
}

XLBR_API uint32_t OpenFile16(const char* file_name, void* file_record, uint32_t style) noexcept {
  return refuse() ? 0 : xlbr::call_ut32(8, {flat(file_name), flat(file_record), style});
}

XLBR_API uint32_t lclose16(uint32_t file) noexcept {
  return refuse() ? 0 : xlbr::call_ut32(7, {file});
}

XLBR_API uint32_t OpenDriver16(uint32_t) noexcept { return 0; }
XLBR_API void CloseDriver16(uint32_t) noexcept {}
XLBR_API uint32_t sendDriverMessage16(uint32_t, uint32_t, uint32_t, uint32_t) noexcept { return 0; }
XLBR_API uint32_t MemManInfo16(uint32_t) noexcept { return 0; }
// No arguments, so no callee-pops either way.
XLBR_EXPORT void FreeDosMemory() noexcept {}
