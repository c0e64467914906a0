// The memory beside each host value the library writes: the 16-bit result,
// the value behind an extra-argument field, the pointer fields of the host
// block and the first field restored after a selector-0 call. Each sits
// between guards, and each pointer the plug-in leaves moves to another
// 64 KiB region (both halves of the address new) or to null, so a write
// that is too wide or a restore that is too short shows.
#include "../platform/selectors.h"
#include "plugin_fixture.h"

namespace {

TEST_F(PluginTest, Kind1Selector5ClearsTheResultAndNothingBesideIt) {
  PluginScenario s(1);
  s.run(5, 1);
  ASSERT_TRUE(s.called);
  EXPECT_EQ(s.result, 0u);
  EXPECT_TRUE(s.neighbours_intact());
  EXPECT_EQ(s.host, s.expected_host());
}

struct MovedCase {
  const char* name;
  unsigned kind;
  PluginScenario::Repoint repoint;
};

class MovedPointers : public PluginTest, public ::testing::WithParamInterface<MovedCase> {};

TEST_P(MovedPointers, ComeBackWholeAndNothingBesideThemChanges) {
  const MovedCase c = GetParam();
  PluginScenario s(c.kind);
  s.repoint = c.repoint;
  const auto ptrs = s.pointer_rows();
  for (std::size_t k = 0; k < ptrs.size() && c.repoint == PluginScenario::Repoint::far; ++k) {
    const uint32_t old = k32::flat_of(s.targets[k].data()), moved = s.new_flat(k);
    ASSERT_NE(old >> 16, moved >> 16) << "pointer row " << k << " not moved to another region";
    ASSERT_NE(old & 0xFFFF, moved & 0xFFFF) << "pointer row " << k << " kept its low half";
  }
  s.run(3, c.kind);
  ASSERT_TRUE(s.called);
  EXPECT_EQ(s.host, s.expected_host());
  EXPECT_TRUE(s.neighbours_intact());
  for (std::size_t k = 0; k < ptrs.size(); ++k) {
    // Kind 3 writes the extra value through the field as the plug-in left
    // it; every other target keeps its value.
    const bool written = c.kind == 3 && ptrs[k]->host == 0x0BC;
    EXPECT_EQ(k32::load32(s.targets[k].data()), s.target_value(k)) << "pointer row " << k;
    if (c.repoint == PluginScenario::Repoint::far) {
      const uint8_t* place =
          s.far_region.data() + (s.new_flat(k) - k32::flat_of(s.far_region.data()));
      EXPECT_EQ(k32::load32(place), written ? s.target_value(k) : 0u) << "pointer row " << k;
    }
  }
}

using Repoint = PluginScenario::Repoint;
INSTANTIATE_TEST_SUITE_P(Table, MovedPointers,
                         ::testing::Values(MovedCase{"kind1_far", 1, Repoint::far},
                                           MovedCase{"kind1_null", 1, Repoint::null},
                                           MovedCase{"kind2_far", 2, Repoint::far},
                                           MovedCase{"kind2_null", 2, Repoint::null},
                                           MovedCase{"kind3_far", 3, Repoint::far},
                                           MovedCase{"kind3_null", 3, Repoint::null},
                                           MovedCase{"kind4_far", 4, Repoint::far},
                                           MovedCase{"kind4_null", 4, Repoint::null}),
                         [](const auto& row) { return std::string(row.param.name); });

// Selector 0: the plug-in moves the first field to another 64 KiB region,
// or to null, and rewrites the other bytes; the first 4 bytes are the host's
// again afterwards, the next ones the plug-in's.
struct Selector0Case {
  const char* name;
  bool to_null;
};

class Selector0FirstField : public PluginTest,
                            public ::testing::WithParamInterface<Selector0Case> {};

TEST_P(Selector0FirstField, IsRestoredWhole) {
  static uint8_t first_target[16];
  std::vector<uint8_t> region(3 * 0x10000, PluginScenario::kGuardByte);
  const uint32_t old = k32::flat_of(first_target);
  const uint32_t moved = GetParam().to_null ? 0 : far_place(region, old, 0);
  if (moved != 0) {
    ASSERT_NE(old >> 16, moved >> 16);
    ASSERT_NE(old & 0xFFFF, moved & 0xFFFF);
  }
  std::vector<uint8_t> block(300);
  for (std::size_t i = 0; i < block.size(); ++i) block[i] = PluginScenario::host_byte(i);
  k32::store32(block.data(), old);
  const auto before = block;
  std::array<uint32_t, 3> data{0x44445554, 0x44445555, 0x44445556};
  std::array<uint16_t, 3> result{0x6665, 0x6666, 0x6667};
  k32::FarPtr16 plugin_sel{};
  xlbr16::set_handler([&](const xlbr16::Call& c) {
    uint8_t* b = at16(c.args[1]);
    for (std::size_t i = 0; i < 256; ++i) b[i] = PluginScenario::plugin_byte(i);
    if (moved != 0) plugin_sel = k32::SMapLS(moved - 0xB6A8);
    k32::store32(b, moved == 0 ? 0 : k32::FarPtr16::make(plugin_sel.selector(), 0xB6A8).raw);
    return k32::Regs16{};
  });
  call_plugin(7, block.data(), &data[1], &result[1], 0, 2);
  k32::SUnMapLS(plugin_sel);
  std::vector<uint8_t> expected = before;
  for (std::size_t i = 4; i < 256; ++i) expected[i] = PluginScenario::plugin_byte(i);
  EXPECT_EQ(block, expected);
  EXPECT_EQ(data, (std::array<uint32_t, 3>{0x44445554, 0x44445555, 0x44445556}));
  EXPECT_EQ(result, (std::array<uint16_t, 3>{0x6665, 0x6666, 0x6667}));
  EXPECT_TRUE(std::all_of(region.begin(), region.end(),
                          [](uint8_t b) { return b == PluginScenario::kGuardByte; }));
}

INSTANTIATE_TEST_SUITE_P(Table, Selector0FirstField,
                         ::testing::Values(Selector0Case{"moved_to_another_region", false},
                                           Selector0Case{"moved_to_null", true}),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
