// SpaceProc32: the returned rows of the kind-1 call under way reach the host
// block before the host procedure runs; outside such a call nothing is copied.
#include "../platform/selectors.h"
#include "plugin_fixture.h"

namespace {

// SpaceProc32: host procedure that takes a copy of the host block.
std::vector<uint8_t>* space_block = nullptr;
std::vector<uint8_t> space_snapshot;
int space_calls = 0;
__attribute__((cdecl)) uint32_t space_proc() {
  ++space_calls;
  if (space_block) space_snapshot = *space_block;
  return 0x11223344;
}

uint32_t space_proc_address() { return k32::flat_of(reinterpret_cast<void*>(&space_proc)); }

class SpaceProc : public PluginTest {
 protected:
  void SetUp() override {
    PluginTest::SetUp();
    space_calls = 0;
    space_snapshot.clear();
  }
  void TearDown() override {
    space_block = nullptr;
    PluginTest::TearDown();
  }
};

TEST_F(SpaceProc, InsideAKind1CallCopiesTheReturnedRowsBeforeCallingTheHost) {
  PluginScenario s(1);
  space_block = &s.host;
  k32::Regs16 r;
  std::size_t fixes_after = 99;
  s.plugin_hook = [&](uint8_t*, const xlbr16::Call& c) {
    EXPECT_TRUE(xlbr16::call32(17, {space_proc_address(), c.args[1]}, r));
    fixes_after = k32::fixes_outstanding();  // the block's selector is still mapped
  };
  s.run(3, 1);
  EXPECT_EQ(space_calls, 1);
  EXPECT_EQ(fixes_after, 0u) << "the block stayed fixed after SpaceProc32 returned";
  EXPECT_EQ(r.ax, 0x3344);
  EXPECT_EQ(r.dx, 0x1122);
  // Already during the call the host sees the returned rows, pointers flat.
  EXPECT_EQ(space_snapshot, s.expected_host());
  // The extra value still goes back through the host's field as it was
  // before the call, not the one SpaceProc32 brought in.
  EXPECT_EQ(k32::load32(s.targets[1].data()), s.target_value(1));
  EXPECT_EQ(k32::load32(s.new_targets[1].data() + 4), 0u);
  EXPECT_TRUE(s.neighbours_intact());
}

// The two pointer rows SpaceProc32 copies, moved by the plug-in to another
// 64 KiB region or to null: each arrives whole in the host block, and the
// bytes around them are the plug-in's.
class SpaceProcMoved : public SpaceProc,
                       public ::testing::WithParamInterface<PluginScenario::Repoint> {};

TEST_P(SpaceProcMoved, CopiesMovedPointersWhole) {
  PluginScenario s(1);
  s.repoint = GetParam();
  space_block = &s.host;
  s.plugin_hook = [&](uint8_t*, const xlbr16::Call& c) {
    k32::Regs16 r;
    EXPECT_TRUE(xlbr16::call32(17, {space_proc_address(), c.args[1]}, r));
  };
  s.run(3, 1);
  EXPECT_EQ(space_calls, 1);
  EXPECT_EQ(space_snapshot, s.expected_host());
  EXPECT_EQ(s.host, s.expected_host());
  EXPECT_TRUE(s.neighbours_intact());
}

INSTANTIATE_TEST_SUITE_P(Table, SpaceProcMoved,
                         ::testing::Values(PluginScenario::Repoint::far,
                                           PluginScenario::Repoint::null),
                         [](const auto& row) {
                           return std::string(row.param == PluginScenario::Repoint::far
                                                  ? "to_another_region"
                                                  : "to_null");
                         });

TEST_F(SpaceProc, WithANullBlockOnlyCallsTheHost) {
  PluginScenario s(1);
  space_block = &s.host;
  s.plugin_hook = [&](uint8_t*, const xlbr16::Call&) {
    k32::Regs16 r;
    EXPECT_TRUE(xlbr16::call32(17, {space_proc_address(), 0}, r));
  };
  s.run(3, 1);
  EXPECT_EQ(space_calls, 1);
  EXPECT_EQ(space_snapshot, s.before);
}

TEST_F(SpaceProc, DuringAKind2CallCopiesNothing) {
  PluginScenario s(2);
  space_block = &s.host;
  s.plugin_hook = [&](uint8_t*, const xlbr16::Call& c) {
    k32::Regs16 r;
    EXPECT_TRUE(xlbr16::call32(17, {space_proc_address(), c.args[1]}, r));
  };
  s.run(3, 2);
  EXPECT_EQ(space_calls, 1);
  EXPECT_EQ(space_snapshot, s.before);
}

TEST_F(SpaceProc, AfterAKind1CallCopiesNothing) {
  PluginScenario s(1);
  s.run(3, 1);
  const auto after = s.host;
  std::vector<uint8_t> block16(1442, 0x77);
  k32::FarPtr16 p = k32::SMapLS(k32::flat_of(block16.data()));
  k32::Regs16 r;
  space_block = &s.host;
  EXPECT_TRUE(xlbr16::call32(17, {space_proc_address(), p.raw}, r));
  k32::SUnMapLS(p);
  EXPECT_EQ(space_calls, 1);
  EXPECT_EQ(s.host, after);
}

}  // namespace
