// Loading Xlbr9532 against the companion named by XLBR16_PATH. With a
// companion built from the same scripts the load succeeds; with one whose
// ut32 or ut16 half is from other scripts, one without a ut16 half, or none
// at all, the library refuses to load, and a host that loads it with plain
// dlopen anyway finds every function inert. XLBR_REFUSED_SCRIPT names the
// script whose connection fails: ut32 is connected first, so when it fails
// the ut16 half is never touched; when ut16 fails, ut32 was already bound.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "../platform/thunk_connect.h"
#include "../platform/win32.h"

namespace {

bool load_expected() {
  const char* v = std::getenv("XLBR_EXPECT_LOAD");
  return v != nullptr && std::string(v) == "1";
}

std::string refused_script() {
  const char* v = std::getenv("XLBR_REFUSED_SCRIPT");
  return v != nullptr ? std::string(v) : std::string();
}

TEST(Load, TheSystemLoaderReportsARefusedEntryPoint) {
  k32::SetLastError(0);
  void* lib = k32::LoadLibraryA(XLBR9532_PATH);
  if (load_expected()) {
    EXPECT_NE(lib, nullptr);
  } else {
    EXPECT_EQ(lib, nullptr);
    EXPECT_EQ(k32::GetLastError(), k32::kErrorDllInitFailed);
  }
  k32::FreeLibrary(lib);
}

TEST(Load, PlainDlopenOfARefusedLibraryLeavesItInert) {
  void* lib = dlopen(XLBR9532_PATH, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(lib, nullptr) << dlerror();
  using Load16 = uint32_t(__attribute__((stdcall))*)(const char*);
  using Call =
      void(__attribute__((stdcall))*)(uint32_t, void*, uint32_t*, uint16_t*, uint32_t, uint32_t);
  auto load16 = reinterpret_cast<Load16>(dlsym(lib, "LoadLibrary16"));
  auto call = reinterpret_cast<Call>(dlsym(lib, "XlbrCall16BitPlugin"));
  using Free16 = uint32_t(__attribute__((stdcall))*)(uint32_t);
  auto free16 = reinterpret_cast<Free16>(dlsym(lib, "FreeLibrary16"));
  auto ut32 = static_cast<const uint8_t*>(dlsym(lib, "ut32_ThunkData32"));
  auto ut16 = static_cast<const uint8_t*>(dlsym(lib, "ut16_ThunkData32"));
  ASSERT_TRUE(load16 && call && free16 && ut32 && ut16);

  std::vector<uint8_t> block(0x600, 0);  // null pointer fields
  uint32_t data = 1;
  uint16_t result = 2;
  call(0x10000, block.data(), &data, &result, 5, 1);
  // Only LoadLibrary16 reports errors; the other forwarders leave the last
  // error alone, connected or not.
  k32::SetLastError(77);
  EXPECT_EQ(free16(0x1234), 0u);
  EXPECT_EQ(k32::GetLastError(), 77u);
  k32::SetLastError(0);
  const uint32_t h = load16("/no/such/plugin.dll");

  // The default companion answers 0, "out of memory", when reached.
  EXPECT_EQ(h, 0u);
  if (load_expected()) {
    EXPECT_EQ(k32::GetLastError(), k32::kErrorOutOfMemory);
    EXPECT_EQ(result, 0) << "kind 1 with selector 5 clears the result";
    EXPECT_NE(ut32[0x24], 0xCC);
  } else {
    EXPECT_EQ(k32::GetLastError(), k32::kErrorDllInitFailed);
    EXPECT_EQ(block, std::vector<uint8_t>(0x600, 0));
    EXPECT_EQ(data, 1u);
    EXPECT_EQ(result, 2);
    const bool ut32_untouched =
        std::all_of(ut32 + 0x24, ut32 + 100, [](uint8_t b) { return b == 0xCC; });
    if (refused_script() == "ut32") {
      EXPECT_TRUE(ut32_untouched) << "code slots written although the script was refused";
    } else {
      EXPECT_EQ(refused_script(), "ut16");
      EXPECT_FALSE(ut32_untouched) << "ut32 is connected before ut16 is tried";
    }
    EXPECT_TRUE(std::all_of(ut16 + 0x24, ut16 + 64, [](uint8_t b) { return b == 0; }))
        << "ut16 platform area written although ut16 was refused or never tried";
  }
  dlclose(lib);
}

}  // namespace
