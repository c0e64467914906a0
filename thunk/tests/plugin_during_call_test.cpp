// What the plug-in, and a host procedure it calls back, see while a plug-in
// call is under way, for every kind and for selector 0: the entry, block,
// data and result arguments, the current folder, and the far pointer the
// callback holds fixed for the host procedure.
#include <unistd.h>

#include <climits>
#include <cstring>

#include "../platform/selectors.h"
#include "../platform/thunk_connect.h"
#include "plugin_fixture.h"

namespace {

std::string folder_now() {
  char buf[PATH_MAX];
  return ::getcwd(buf, sizeof buf) ? std::string(buf) : std::string();
}

// What the host procedure sees when the plug-in calls it back through
// HostProc32 (a WORD and a far pointer into the 16-bit block).
struct HostView {
  int calls = 0;
  uint32_t word = 0, address = 0;
  std::size_t fixes = 0;
  int depth = 0;
  std::string folder;
  std::vector<uint8_t> bytes;  // behind the address
};
HostView host_view;
constexpr std::size_t kProbeBytes = 8;

__attribute__((cdecl)) uint32_t host_proc(uint32_t word, uint32_t address) {
  HostView& v = host_view;
  ++v.calls;
  v.word = word;
  v.address = address;
  v.fixes = k32::fixes_outstanding();
  v.depth = k32::thunk_depth();
  v.folder = folder_now();
  const auto* p = k32::ptr_of<const uint8_t>(address);
  if (p != nullptr) v.bytes.assign(p, p + kProbeBytes);
  return 0x8765ABCD;
}

// What the plug-in sees when it is called.
struct PluginView {
  bool called = false;
  std::vector<uint32_t> args;
  uint32_t data = 0, result = 0, extra = 0;  // args 2, 3 and 5 mapped to flat
  std::string folder;
  uint32_t probe = 0;  // flat address of the bytes the host procedure is shown
  std::vector<uint8_t> probe_bytes;
  bool callback_made = false;
  k32::Regs16 callback_answer;
  // Right after the callback returned, the block's selector still mapped.
  std::size_t fixes_after_callback = 0;
  uint32_t probe_after_callback = 0;
};

struct DuringCase {
  const char* name;
  uint32_t selector;
  uint32_t kind;
  bool twain;      // runs in the Windows folder's TWAIN folder
  uint16_t probe;  // offset in the 16-bit block shown to the host procedure
  std::size_t argc;
};
void PrintTo(const DuringCase& c, std::ostream* os) { *os << c.name; }

class DuringThePluginCall : public PluginTest, public ::testing::WithParamInterface<DuringCase> {
 protected:
  void SetUp() override {
    PluginTest::SetUp();
    host_view = HostView{};
  }
};

TEST_P(DuringThePluginCall, PluginAndHostProcedureSeeTheCallsOwnState) {
  const DuringCase c = GetParam();
  // A host block large enough for every kind; the extra-argument fields of
  // kinds 1 and 3 point at one value, the other bytes are a pattern.
  std::vector<uint8_t> block(0x600);
  for (std::size_t i = 0; i < block.size(); ++i) block[i] = PluginScenario::host_byte(i);
  uint32_t extra_value = 0xE1D2C3B4;
  k32::store32(block.data() + 0x474, k32::flat_of(&extra_value));
  k32::store32(block.data() + 0x0BC, k32::flat_of(&extra_value));
  uint32_t data = 0x5A6B7C8D;
  uint16_t result = 0x9EAF;
  const uint32_t entry = 0x9C8B7A69;
  const std::string start = folder_now();
  const std::string twain = windows_dir_ + "/TWAIN";

  PluginView seen;
  xlbr16::set_handler([&](const xlbr16::Call& call) {
    seen.called = true;
    seen.args = call.args;
    seen.folder = folder_now();
    if (call.args.size() < 5) return k32::Regs16{};
    seen.data = k32::MapSL(k32::FarPtr16{call.args[2]});
    seen.result = k32::MapSL(k32::FarPtr16{call.args[3]});
    if (call.args.size() == 6) seen.extra = k32::MapSL(k32::FarPtr16{call.args[5]});
    const k32::FarPtr16 block16{call.args[1]};
    const auto probe = k32::FarPtr16::make(block16.selector(), block16.offset() + c.probe);
    seen.probe = k32::MapSL(probe);
    const auto* p = k32::ptr_of<const uint8_t>(seen.probe);
    if (p != nullptr) seen.probe_bytes.assign(p, p + kProbeBytes);
    const uint32_t proc = k32::flat_of(reinterpret_cast<void*>(&host_proc));
    seen.callback_made = xlbr16::call32(18, {proc, 0x1234C3A5, probe.raw}, seen.callback_answer);
    seen.fixes_after_callback = k32::fixes_outstanding();
    seen.probe_after_callback = k32::MapSL(probe);
    return k32::Regs16{};
  });
  call_plugin(entry, block.data(), &data, &result, c.selector, c.kind);
  const std::string expected_folder = c.twain ? twain : start;

  ASSERT_TRUE(seen.called);
  ASSERT_EQ(seen.args.size(), c.argc);
  EXPECT_EQ(seen.args[0], entry);
  EXPECT_EQ(seen.args[4], c.selector & 0xFFFF);
  EXPECT_NE(seen.args[2] >> 16, 0u) << "data not passed as a 16:16 address";
  EXPECT_NE(seen.args[3] >> 16, 0u) << "result not passed as a 16:16 address";
  EXPECT_EQ(seen.data, k32::flat_of(&data));
  EXPECT_EQ(seen.result, k32::flat_of(&result));
  if (c.argc == 6 && c.kind == 1) {
    EXPECT_EQ(seen.extra, extra_value) << "kind 1 passes the value as a far pointer";
  } else if (c.argc == 6) {
    EXPECT_EQ(seen.args[5], extra_value & 0xFFFF) << "kind 3 passes the value's low word";
  }
  EXPECT_EQ(seen.folder, expected_folder) << "current folder while the plug-in runs";

  ASSERT_TRUE(seen.callback_made);
  EXPECT_EQ(host_view.calls, 1);
  EXPECT_EQ(host_view.word, 0xC3A5u);
  EXPECT_EQ(host_view.address, seen.probe);
  EXPECT_EQ(host_view.bytes, seen.probe_bytes);
  EXPECT_EQ(host_view.fixes, 1u) << "the far pointer is fixed while the host procedure runs";
  EXPECT_EQ(host_view.depth, 1);
  EXPECT_EQ(host_view.folder, expected_folder) << "current folder while the host procedure runs";
  EXPECT_EQ(seen.callback_answer.ax, 0xABCD);
  EXPECT_EQ(seen.callback_answer.dx, 0);
  EXPECT_EQ(seen.fixes_after_callback, 0u) << "the far pointer stayed fixed after the callback";
  EXPECT_EQ(seen.probe_after_callback, seen.probe)
      << "the block's selector changed by the callback";

  EXPECT_EQ(folder_now(), expected_folder) << "current folder after the call";
  EXPECT_EQ(k32::fixes_outstanding(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DuringThePluginCall,
    ::testing::Values(DuringCase{"kind1", 0xA5C3, 1, true, 0x01A8, 6},
                      DuringCase{"kind2", 0xA5C3, 2, false, 0x01A8, 5},
                      DuringCase{"kind3", 0xA5C3, 3, false, 0x01A8, 6},
                      DuringCase{"kind4", 0xA5C3, 4, false, 0x01A8, 5},
                      DuringCase{"selector0_with_kind1", 0, 1, false, 0x00F8, 5},
                      DuringCase{"selector0_with_kind3", 0x7FFF0000, 3, false, 0x00F8, 5}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
