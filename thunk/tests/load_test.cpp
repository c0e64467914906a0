// Loading Xlbr9532 against the companion named by XLBR16_PATH. With a
// companion built from the same scripts the load succeeds; with one whose
// ut32 or ut16 half is from other scripts, one without a ut16 half, or none
// at all, the library refuses to load, and a host that loads it with plain
// dlopen anyway finds every function inert. XLBR_REFUSED_SCRIPT names the
// script whose connection fails: ut32 is connected first, so when it fails
// the ut16 half is never touched; when ut16 fails, ut32 was already bound.
// Error codes are the numbers the system reports, written out here.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "../platform/connect_log.h"
#include "../platform/thunk_connect.h"
#include "../platform/win32.h"

namespace {

constexpr uint32_t kDllInitFailed = 1114;
constexpr uint32_t kOutOfMemory = 14;

bool load_expected() {
  const char* v = std::getenv("XLBR_EXPECT_LOAD");
  return v != nullptr && std::string(v) == "1";
}

std::string refused_script() {
  const char* v = std::getenv("XLBR_REFUSED_SCRIPT");
  return v != nullptr ? std::string(v) : std::string();
}

// What the two scripts were told, as "<script> <reason> -> <answer>" lines,
// from event `from` on.
std::vector<std::string> told_since(std::size_t from) {
  std::vector<std::string> out;
  const auto events = k32::connect_events();
  for (std::size_t i = from; i < events.size(); ++i) {
    const auto& e = events[i];
    const char* reason = e.reason == 1 ? "attach" : e.reason == 0 ? "detach" : "other";
    out.push_back(e.name16.substr(0, 4) + " " + reason + " -> " + std::to_string(e.result));
  }
  return out;
}

TEST(Load, TheSystemLoaderReportsARefusedEntryPoint) {
  k32::SetLastError(0);
  const std::size_t from = k32::connect_events().size();
  void* lib = k32::LoadLibraryA(XLBR9532_PATH);
  if (load_expected()) {
    EXPECT_NE(lib, nullptr);
  } else {
    EXPECT_EQ(lib, nullptr);
    EXPECT_EQ(k32::GetLastError(), kDllInitFailed);
  }
  k32::FreeLibrary(lib);
  // A refused library is unloaded at once, and told so like any other: both
  // scripts get the detach, the one connected before the refusal included.
  std::vector<std::string> expected;
  if (refused_script() == "ut32") {
    expected = {"ut32 attach -> 0"};
  } else if (refused_script() == "ut16") {
    expected = {"ut32 attach -> 1", "ut16 attach -> 0"};
  } else {
    expected = {"ut32 attach -> 1", "ut16 attach -> 1"};
  }
  expected.insert(expected.end(), {"ut32 detach -> 1", "ut16 detach -> 1"});
  EXPECT_EQ(told_since(from), expected);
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
    EXPECT_EQ(k32::GetLastError(), kOutOfMemory);
    EXPECT_EQ(result, 0) << "kind 1 with selector 5 clears the result";
    EXPECT_NE(ut32[0x24], 0xCC);
  } else {
    EXPECT_EQ(k32::GetLastError(), kDllInitFailed);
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

// The companion's own count of the calls that reached one of its ut32
// routines, read from the copy the platform loaded for the library; null
// when no copy is loaded (the library then has nothing it could reach).
using CountFn = unsigned (*)();
CountFn companion_count() {
  const char* dir = std::getenv("XLBR16_PATH");
  if (dir == nullptr) return nullptr;
  const std::string file = std::string(dir) + "/libXlbr9516.so";
  void* companion = dlopen(file.c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (companion == nullptr) return nullptr;
  auto count = reinterpret_cast<CountFn>(dlsym(companion, "xlbr16_routine_calls"));
  dlclose(companion);  // the platform's reference keeps it loaded
  return count;
}

template <class F>
F export_of(void* lib, const char* name) {
  void* p = dlsym(lib, name);
  EXPECT_NE(p, nullptr) << name;
  return reinterpret_cast<F>(p);
}

#define XLBR_SC __attribute__((stdcall))

// Every function that could reach the companion, with the arguments of an
// ordinary call. Each answers 0 from a companion without an answer of its
// own, so only the count tells a call that was made from one that was not.
struct Reaching {
  const char* name;
  std::function<uint32_t(void*)> call;
};

const std::vector<Reaching>& reaching() {
  static uint8_t record[136];
  static std::vector<uint8_t> block(0x600, 0);  // null pointer fields
  static uint32_t data = 0;
  static uint16_t result = 0;
  auto plugin = [](uint32_t selector, uint32_t kind) {
    return [selector, kind](void* lib) {
      using F = void(XLBR_SC*)(uint32_t, void*, uint32_t*, uint16_t*, uint32_t, uint32_t);
      export_of<F>(lib, "XlbrCall16BitPlugin")(0x10000, block.data(), &data, &result, selector,
                                               kind);
      return uint32_t{0};
    };
  };
  using W = uint32_t(XLBR_SC*)(uint32_t);
  using WW = uint32_t(XLBR_SC*)(uint32_t, uint32_t);
  static const std::vector<Reaching> all = {
      {"LoadLibrary16",
       [](void* lib) {
         return export_of<uint32_t(XLBR_SC*)(const char*)>(lib, "LoadLibrary16")("/no/such.dll");
       }},
      {"GetProcAddress16",
       [](void* lib) {
         return export_of<uint32_t(XLBR_SC*)(uint32_t, const char*)>(lib, "GetProcAddress16")(
             0x1234, "ENTRY");
       }},
      {"FreeLibrary16", [](void* lib) { return export_of<W>(lib, "FreeLibrary16")(0x1234); }},
      {"FindResource16",
       [](void* lib) {
         using F = uint32_t(XLBR_SC*)(uint32_t, const char*, const char*);
         return export_of<F>(lib, "FindResource16")(0x1234, "LOGO", "BITMAP");
       }},
      {"LoadResource16",
       [](void* lib) { return export_of<WW>(lib, "LoadResource16")(0x1234, 0x5678); }},
      {"LockResource16",
       [](void* lib) {
         using F = void*(XLBR_SC*)(uint32_t);
         return static_cast<uint32_t>(
             reinterpret_cast<uintptr_t>(export_of<F>(lib, "LockResource16")(0x1234)));
       }},
      {"SizeofResource16",
       [](void* lib) { return export_of<WW>(lib, "SizeofResource16")(0x1234, 0x5678); }},
      {"UnlockResource16", [](void* lib) { return export_of<W>(lib, "UnlockResource16")(0x1234); }},
      {"FreeResource16", [](void* lib) { return export_of<W>(lib, "FreeResource16")(0x1234); }},
      {"OpenFile16",
       [](void* lib) {
         using F = uint32_t(XLBR_SC*)(const char*, void*, uint32_t);
         return export_of<F>(lib, "OpenFile16")("C:\\PLUGIN.INI", record, 0);
       }},
      {"lclose16", [](void* lib) { return export_of<W>(lib, "lclose16")(5); }},
      {"XlbrCall16BitPlugin_kind1", plugin(3, 1)},
      {"XlbrCall16BitPlugin_kind2", plugin(3, 2)},
      {"XlbrCall16BitPlugin_kind3", plugin(3, 3)},
      {"XlbrCall16BitPlugin_kind4", plugin(3, 4)},
      {"XlbrCall16BitPlugin_selector0", plugin(0, 1)},
  };
  return all;
}

TEST(Load, EveryForwarderOfARefusedLibraryReachesNo16BitRoutine) {
  ::setenv("XLBR_WINDOWS_DIR", "/no/such/windows", 1);
  void* lib = dlopen(XLBR9532_PATH, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(lib, nullptr) << dlerror();
  const CountFn count = companion_count();
  if (load_expected()) {
    ASSERT_NE(count, nullptr) << "the companion is not loaded";
  } else if (refused_script() == "ut16") {
    // The ut32 script was bound before the refusal, so the companion is
    // loaded and a forwarder without its guard would reach it.
    ASSERT_NE(count, nullptr) << "the companion of the bound ut32 script is not loaded";
  }
  for (const Reaching& f : reaching()) {
    SCOPED_TRACE(f.name);
    const unsigned before = count ? count() : 0;
    k32::SetLastError(77);
    EXPECT_EQ(f.call(lib), 0u);
    const unsigned made = count ? count() - before : 0;
    EXPECT_EQ(made, load_expected() ? 1u : 0u) << "calls that reached the companion";
    const bool load16 = std::string(f.name) == "LoadLibrary16";
    const uint32_t error = !load16 ? 77 : load_expected() ? kOutOfMemory : kDllInitFailed;
    EXPECT_EQ(k32::GetLastError(), error);
  }
  dlclose(lib);
  ::unsetenv("XLBR_WINDOWS_DIR");
}

}  // namespace
