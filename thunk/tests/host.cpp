#include "host.h"

#include <dlfcn.h>

#include <cstring>

#include "../platform/selectors.h"
#include "ut32_images.h"

namespace {

// A missing export is reported without stopping, so one run lists them all.
template <class T>
void bind(void* lib, const char* name, T& out) {
  out = reinterpret_cast<T>(dlsym(lib, name));
  if (out == nullptr) ADD_FAILURE() << "missing export " << name;
}

Xlbr load() {
  // Zeroed, so that after a failed load the pointers are null and SetUp can detect it.
  Xlbr x{};
  void* lib = dlopen(XLBR9532_PATH, RTLD_NOW | RTLD_LOCAL);
  if (lib == nullptr) {
    ADD_FAILURE() << "dlopen: " << dlerror();
    return x;
  }
#define XLBR_BIND(name) bind(lib, #name, x.name)
  XLBR_BIND(XlbrCall16BitPlugin);
  XLBR_BIND(LoadLibrary16);
  XLBR_BIND(GetProcAddress16);
  XLBR_BIND(FreeLibrary16);
  XLBR_BIND(FindResource16);
  XLBR_BIND(LoadResource16);
  XLBR_BIND(LockResource16);
  XLBR_BIND(SizeofResource16);
  XLBR_BIND(UnlockResource16);
  XLBR_BIND(FreeResource16);
  XLBR_BIND(OpenFile16);
  XLBR_BIND(lclose16);
  XLBR_BIND(OpenDriver16);
  XLBR_BIND(CloseDriver16);
  XLBR_BIND(sendDriverMessage16);
  XLBR_BIND(MemManInfo16);
  XLBR_BIND(FreeDosMemory);
  XLBR_BIND(ut32_ThunkData32);
  XLBR_BIND(ut16_ThunkData32);
#undef XLBR_BIND
  return x;
}

// Larger than the frames of XlbrCall16BitPlugin and everything it calls.
constexpr std::size_t kDirtyStack = 32 * 1024;
constexpr uint8_t kStackPattern = 0xE5;

__attribute__((noinline)) void dirty_stack() {
  uint8_t area[kDirtyStack];
  std::memset(area, kStackPattern, sizeof area);
  asm volatile("" : : "r"(area) : "memory");  // the stores are kept
}

}  // namespace

void call_plugin(uint32_t entry, void* block, uint32_t* data, uint16_t* result, uint32_t selector,
                 uint32_t kind) {
  const auto call = xlbr().XlbrCall16BitPlugin;
  dirty_stack();
  call(entry, block, data, result, selector, kind);
}

// Relies on the table handing out later entries even when earlier ones are free again: mapping and
// unmapping one byte moves it forward. The index is the selector without its low three bits.
void skip_low_selectors() {
  static uint8_t anchor;
  for (unsigned n = 0; n < 4096; ++n) {
    k32::FarPtr16 p = k32::SMapLS(k32::flat_of(&anchor));
    const unsigned index = p.selector() >> 3;
    k32::SUnMapLS(p);
    // Index 0x150 gives selector 0x0A87; well below the end of the table, so
    // the selectors that follow do not wrap back to the low ones.
    if (index >= 0x150 && index < 0xE00) return;
  }
  ADD_FAILURE() << "the selector table has no free run above index 0x150";
}

const Xlbr& xlbr() {
  static const Xlbr x = load();
  return x;
}

void HostTest::SetUp() {
  ASSERT_NE(xlbr().XlbrCall16BitPlugin, nullptr);
  xlbr16::reset();
  skip_low_selectors();
  // Counted last, after the reset and the skipping, so neither affects the comparison in TearDown.
  selectors_before_ = k32::selectors_in_use();
}

void HostTest::TearDown() {
  for (const xlbr16::Call& c : xlbr16::calls()) EXPECT_TRUE(image_follows_the_interface(c));
  xlbr16::reset();
  EXPECT_EQ(k32::selectors_in_use(), selectors_before_) << "a selector was left mapped";
  EXPECT_EQ(k32::fixes_outstanding(), 0u) << "a far pointer was left fixed";
}
