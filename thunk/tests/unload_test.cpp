// Unloading Xlbr9532 leaves its companion with nothing that points into the
// unloaded library: the table of ut16 routines handed over at load time is
// taken back, so a call from the 16-bit side finds the script unconnected
// instead of jumping into unmapped code, and every selector the calls made
// is released. Both scripts are told of the unload (reason 0, detach) on the
// 32-bit halves they were connected with. A later load connects afresh.
// This program loads the library itself; no other test in it holds the
// library open.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include "../companion/companion.h"
#include "../platform/connect_log.h"
#include "../platform/selectors.h"
#include "ut32_images.h"

namespace {

// One ThunkConnect32 call as the check reads it.
struct Told {
  uint32_t data32;
  std::string name16;
  uint32_t reason;
  int result;
  bool operator==(const Told&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Told& t) {
  return os << t.name16 << " at 0x" << std::hex << t.data32 << std::dec << ", reason " << t.reason
            << " -> " << t.result;
}

std::vector<Told> told_since(std::size_t from) {
  std::vector<Told> out;
  const auto events = k32::connect_events();
  for (std::size_t i = from; i < events.size(); ++i)
    out.push_back({events[i].data32, events[i].name16, events[i].reason, events[i].result});
  return out;
}

// The 32-bit halves of the library loaded last, read while it was loaded.
uint32_t ut32_half = 0, ut16_half = 0;

int host_calls = 0;
__attribute__((cdecl)) uint32_t host_proc() {
  ++host_calls;
  return 1;
}
uint32_t host_proc_address() { return k32::flat_of(reinterpret_cast<void*>(&host_proc)); }

// The base of the loaded object holding an address, or null outside every one.
const void* object_of(const void* p) {
  Dl_info info{};
  return p != nullptr && dladdr(p, &info) != 0 ? info.dli_fbase : nullptr;
}

// Loads the library, checks the companion's table lies in it, and makes one
// call each way: LoadLibrary16 to the companion, TestAbort32 back to a host
// procedure.
void* load_and_use() {
  void* lib = dlopen(XLBR9532_PATH, RTLD_NOW | RTLD_LOCAL);
  EXPECT_NE(lib, nullptr) << dlerror();
  if (lib == nullptr) return nullptr;
  const void* own_data = dlsym(lib, "ut16_ThunkData32");
  ut16_half = k32::flat_of(own_data);
  ut32_half = k32::flat_of(dlsym(lib, "ut32_ThunkData32"));
  EXPECT_NE(xlbr16::bound_routines32(), nullptr) << "ut16 not connected at load";
  EXPECT_EQ(object_of(xlbr16::bound_routines32()), object_of(own_data))
      << "the companion's routine table is not the loaded library's";

  using Load16 = uint32_t(__attribute__((stdcall))*)(const char*);
  auto load16 = reinterpret_cast<Load16>(dlsym(lib, "LoadLibrary16"));
  EXPECT_NE(load16, nullptr);
  xlbr16::set_handler([](const xlbr16::Call&) { return k32::Regs16{0x4321, 0}; });
  if (load16 != nullptr) {
    EXPECT_EQ(load16("C:\\PLUGINS\\FILTER.8BF"), 0x4321u);
  }
  for (const xlbr16::Call& c : xlbr16::calls()) EXPECT_TRUE(image_follows_the_interface(c));
  xlbr16::reset();

  host_calls = 0;
  k32::Regs16 r;
  EXPECT_TRUE(xlbr16::call32(20, {host_proc_address()}, r));
  EXPECT_EQ(host_calls, 1);
  EXPECT_EQ(r.ax, 1);
  return lib;
}

// After the last close: the library is gone and the companion holds nothing
// of it. Stops before the 16-bit call when the table is still there, as the
// call would jump into unmapped code.
void expect_unloaded_and_clean(std::size_t selectors_before) {
  ASSERT_EQ(dlopen(XLBR9532_PATH, RTLD_NOW | RTLD_NOLOAD), nullptr) << "the library stayed loaded";
  ASSERT_EQ(xlbr16::bound_routines32(), nullptr) << "the companion still points into the library";
  host_calls = 0;
  k32::Regs16 r{1, 1};
  EXPECT_FALSE(xlbr16::call32(20, {host_proc_address()}, r)) << "a 16-bit call found a script";
  EXPECT_EQ(host_calls, 0);
  EXPECT_EQ(r.ax, 0);
  EXPECT_EQ(k32::selectors_in_use(), selectors_before);
  EXPECT_EQ(k32::fixes_outstanding(), 0u);
}

TEST(Unload, LeavesTheCompanionNothingThatPointsIntoTheLibrary) {
  const std::size_t selectors = k32::selectors_in_use();
  ASSERT_EQ(xlbr16::bound_routines32(), nullptr) << "the library was loaded before the test";
  void* lib = load_and_use();
  ASSERT_NE(lib, nullptr);
  ASSERT_EQ(dlclose(lib), 0) << dlerror();
  ASSERT_NO_FATAL_FAILURE(expect_unloaded_and_clean(selectors));
}

TEST(Unload, TellsBothScriptsOfTheDetach) {
  const std::size_t from = k32::connect_events().size();
  void* lib = load_and_use();
  ASSERT_NE(lib, nullptr);
  const std::vector<Told> at_load = {{ut32_half, "ut32_ThunkData16", 1, 1},
                                     {ut16_half, "ut16_ThunkData16", 1, 1}};
  EXPECT_EQ(told_since(from), at_load);
  ASSERT_EQ(dlclose(lib), 0) << dlerror();
  std::vector<Told> expected = at_load;
  expected.push_back({ut32_half, "ut32_ThunkData16", 0, 1});
  expected.push_back({ut16_half, "ut16_ThunkData16", 0, 1});
  EXPECT_EQ(told_since(from), expected);
}

TEST(Unload, ALaterLoadConnectsAfresh) {
  const std::size_t selectors = k32::selectors_in_use();
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(::testing::Message() << "load " << round + 1);
    void* lib = load_and_use();
    ASSERT_NE(lib, nullptr);
    ASSERT_EQ(dlclose(lib), 0) << dlerror();
    ASSERT_NO_FATAL_FAILURE(expect_unloaded_and_clean(selectors));
  }
}

}  // namespace
