// A plug-in call of kind 2, 3 or 4 made by a host procedure that a kind-1
// plug-in calls back. Such a call uses only its own temporary block: once
// it returns, the kind-1 call is still the one under way, so SpaceProc32
// still copies into the kind-1 host block, and the kind-1 call ends as if
// nothing had come between.
#include <algorithm>

#include "../platform/selectors.h"
#include "../platform/thunk_connect.h"
#include "plugin_fixture.h"

namespace {

PluginScenario* inner_call = nullptr;
unsigned inner_kind = 0;
std::size_t fixes_in_host = 0;

// The host procedure that makes the nested call.
__attribute__((cdecl)) uint32_t nesting_proc(uint32_t, uint32_t) {
  fixes_in_host = k32::fixes_outstanding();
  if (inner_call != nullptr) inner_call->make_call(0x0304, inner_kind);
  return 0x600D;
}

std::vector<uint8_t>* space_block = nullptr;
std::vector<uint8_t> space_snapshot;
__attribute__((cdecl)) uint32_t space_proc() {
  if (space_block != nullptr) space_snapshot = *space_block;
  return 0x5ACE;
}

uint32_t address_of(uint32_t (*proc)()) { return k32::flat_of(reinterpret_cast<void*>(proc)); }
uint32_t address_of(uint32_t (*proc)(uint32_t, uint32_t)) {
  return k32::flat_of(reinterpret_cast<void*>(proc));
}

class NestedPluginCall : public PluginTest, public ::testing::WithParamInterface<unsigned> {
 protected:
  void TearDown() override {
    inner_call = nullptr;
    space_block = nullptr;
    space_snapshot.clear();
    PluginTest::TearDown();
  }
};

TEST_P(NestedPluginCall, LeavesTheKind1CallUnderWayAsItWas) {
  PluginScenario outer(1), inner(GetParam());
  inner_call = &inner;
  inner_kind = GetParam();
  fixes_in_host = 0;
  // One plug-in per block call: the outer's entry is ut32 index 1.
  xlbr16::set_handler([&](const xlbr16::Call& c) {
    return c.index == outer.layout.ut32_index ? outer.play(c) : inner.play(c);
  });
  k32::Regs16 host_answer, space_answer;
  bool host_called = false, space_called = false;
  std::size_t fixes_after_host = 99, fixes_after_space = 99;
  uint32_t slot_after_host = 0;
  outer.plugin_hook = [&](uint8_t*, const xlbr16::Call& c) {
    host_called = xlbr16::call32(18, {address_of(&nesting_proc), 0x0042, c.args[1]}, host_answer);
    fixes_after_host = k32::fixes_outstanding();
    slot_after_host = k32::current_code_slot();
    space_block = &outer.host;
    space_called = xlbr16::call32(17, {address_of(&space_proc), c.args[1]}, space_answer);
    fixes_after_space = k32::fixes_outstanding();
  };
  outer.make_call(3, 1);

  ASSERT_TRUE(outer.called);
  ASSERT_TRUE(host_called);
  ASSERT_TRUE(inner.called) << "the nested call did not reach its plug-in";
  EXPECT_EQ(host_answer.ax, 0x600D);
  EXPECT_EQ(fixes_in_host, 1u) << "the kind-1 block fixed while the host procedure runs";
  EXPECT_EQ(fixes_after_host, 0u);
  EXPECT_EQ(slot_after_host, 0x44u) << "the kind-1 call's code slot after the nested call";

  // The nested call: its own block, clean, and its own host block.
  EXPECT_EQ(inner.call.index, inner.layout.ut32_index);
  EXPECT_EQ(inner.call.args[4], 0x0304u);
  auto seen = inner.seen16;
  const auto expected16 = inner.expected_16();
  for (const Row* r : inner.pointer_rows())
    std::copy_n(expected16.begin() + r->off16, 4, seen.begin() + r->off16);
  EXPECT_EQ(seen, expected16);
  EXPECT_EQ(inner.host, inner.expected_host());
  EXPECT_TRUE(inner.neighbours_intact());

  // The kind-1 call after it: SpaceProc32 still copies into its host block,
  // and the call ends with the kind-1 rows copied back.
  ASSERT_TRUE(space_called);
  EXPECT_EQ(space_answer.ax, 0x5ACE);
  EXPECT_EQ(fixes_after_space, 0u);
  EXPECT_EQ(space_snapshot, outer.expected_host()) << "SpaceProc32 after the nested call";
  EXPECT_EQ(outer.host, outer.expected_host());
  EXPECT_EQ(outer.data, 0xDA7A0001u);
  EXPECT_EQ(outer.result, 0x0BADu);
  EXPECT_EQ(k32::load32(outer.targets[1].data()), outer.target_value(1));
  EXPECT_TRUE(outer.neighbours_intact());
  EXPECT_EQ(cwd(), windows_dir_ + "/TWAIN");
}

INSTANTIATE_TEST_SUITE_P(Kinds, NestedPluginCall, ::testing::Values(2u, 3u, 4u),
                         [](const auto& row) { return "kind" + std::to_string(row.param); });

}  // namespace
