// The plug-in call around the blocks: which call a selector and kind make,
// the selector-0 call, the kind-1 extras, the extra argument and SpaceProc32.
#include <sys/stat.h>

#include <cstring>

#include "../platform/selectors.h"
#include "plugin_fixture.h"

namespace {

struct DispatchCase {
  const char* name;
  uint32_t selector;
  uint32_t kind;
  int ut32_index;  // -1: nothing is called
};
void PrintTo(const DispatchCase& c, std::ostream* os) { *os << c.name; }

class Dispatch : public PluginTest, public ::testing::WithParamInterface<DispatchCase> {};

TEST_P(Dispatch, LowWordsOfSelectorAndKindChooseTheCall) {
  const DispatchCase c = GetParam();
  std::vector<uint8_t> block(0x600);
  for (std::size_t i = 0; i < block.size(); ++i) block[i] = PluginScenario::host_byte(i);
  k32::store32(block.data() + 0x474,
               0);  // the extra-argument fields of kinds 1 and 3 are read through
  k32::store32(block.data() + 0x0BC, 0);
  const auto before = block;
  uint32_t data = 0x12345678;
  uint16_t result = 0x4242;
  xlbr16::set_handler([](const xlbr16::Call&) { return k32::Regs16{}; });
  const std::string dir = cwd();
  call_plugin(0x11110000, block.data(), &data, &result, c.selector, c.kind);
  auto calls = xlbr16::calls();
  if (c.ut32_index < 0) {
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(block, before);
    EXPECT_EQ(data, 0x12345678u);
    EXPECT_EQ(result, 0x4242u);
    EXPECT_EQ(cwd(), dir);
  } else {
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].index, static_cast<unsigned>(c.ut32_index));
    EXPECT_EQ(calls[0].slot, 0x44u) << "block calls go through the second code slot";
    EXPECT_EQ(calls[0].args[4], c.selector & 0xFFFF) << "selector passed as a WORD";
    if ((c.selector & 0xFFFF) == 0) {
      EXPECT_EQ(cwd(), dir) << "the selector-0 call never changes folder";
    }
  }
}

// The selector is tested before the kind: selector 0 makes call 4 even with kinds 0 and 7, which
// do not name a block call. Both tests use the full low word. Selector 0x0100 is therefore not
// selector 0, kind 0x0101 is not kind 1, and kind 0x00070002 counts as 2.
INSTANTIATE_TEST_SUITE_P(
    Table, Dispatch,
    ::testing::Values(DispatchCase{"kind0_ignored", 3, 0, -1},
                      DispatchCase{"kind5_ignored", 3, 5, -1},
                      DispatchCase{"kind_ffff_ignored", 3, 0xFFFF, -1},
                      DispatchCase{"kind_high_word_only_ignored", 3, 0x00010000, -1},
                      DispatchCase{"kind1", 3, 1, 1}, DispatchCase{"kind2", 3, 2, 0},
                      DispatchCase{"kind3", 3, 3, 3}, DispatchCase{"kind4", 3, 4, 2},
                      DispatchCase{"kind_high_word_dropped", 3, 0x00070002, 0},
                      DispatchCase{"selector0_kind7", 0, 7, 4},
                      DispatchCase{"selector0_kind1", 0, 1, 4},
                      DispatchCase{"selector0_kind0", 0, 0, 4},
                      DispatchCase{"selector_high_word_dropped", 0x00050000, 2, 4},
                      DispatchCase{"selector_word_truncated", 0x12340009, 4, 2},
                      DispatchCase{"selector_low_byte_zero_is_not_selector0", 0x0100, 2, 0},
                      DispatchCase{"selector_both_bytes_set", 0x5A5AA5C3, 3, 3},
                      DispatchCase{"kind_low_byte_1_high_byte_set_ignored", 3, 0x0101, -1},
                      DispatchCase{"kind_low_byte_4_high_byte_set_ignored", 3, 0x8004, -1}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(PluginTest, Selector0PassesTheFirst256BytesAndRestoresTheFirstField) {
  static uint8_t first_target[8], new_target[8];
  std::vector<uint8_t> block(300);
  for (std::size_t i = 0; i < block.size(); ++i) block[i] = PluginScenario::host_byte(i);
  k32::store32(block.data(), k32::flat_of(first_target));
  const auto before = block;
  uint32_t data = 0;
  uint16_t result = 0;
  std::vector<uint8_t> seen;
  uint32_t seen_first = 0;
  k32::FarPtr16 plugin_sel = k32::SMapLS(k32::flat_of(new_target));
  xlbr16::set_handler([&](const xlbr16::Call& c) {
    uint8_t* b = at16(c.args[1]);
    seen.assign(b, b + 256);
    seen_first = k32::MapSL(k32::FarPtr16{k32::load32(b)});
    for (std::size_t i = 0; i < 256; ++i) b[i] = PluginScenario::plugin_byte(i);
    k32::store32(b, plugin_sel.raw);
    return k32::Regs16{};
  });
  const std::string dir = cwd();
  call_plugin(7, block.data(), &data, &result, 0, 7);
  k32::SUnMapLS(plugin_sel);

  EXPECT_EQ(seen_first, k32::flat_of(first_target));
  EXPECT_TRUE(std::equal(seen.begin() + 4, seen.end(), before.begin() + 4));
  std::vector<uint8_t> expected = before;
  for (std::size_t i = 4; i < 256; ++i) expected[i] = PluginScenario::plugin_byte(i);
  EXPECT_EQ(block, expected);  // first 4 bytes as before, bytes past 256 untouched
  EXPECT_EQ(cwd(), dir);
}

// The library does not go back to the old folder after a kind-1 call; PluginTest::TearDown does
// that for the tests.
TEST_F(PluginTest, Kind1RunsInTheTwainFolderAndStaysThere) {
  PluginScenario s(1);
  s.run(3, 1);
  EXPECT_EQ(cwd(), windows_dir_ + "/TWAIN");
}

// The absent folder is not created, so the change of folder fails, and the plug-in must be called
// all the same.
TEST_F(PluginTest, Kind1GoesOnInTheCurrentFolderWhenTheTwainFolderIsMissing) {
  ::setenv("XLBR_WINDOWS_DIR", (windows_dir_ + "/absent").c_str(), 1);
  const std::string dir = cwd();
  PluginScenario s(1);
  s.run(3, 1);
  EXPECT_TRUE(s.called);
  EXPECT_EQ(cwd(), dir);
}

TEST_F(PluginTest, Kind1IgnoresAWindowsFolderTooLongForTheBuffer) {
  // 140 characters fit the 144-byte buffer, but not with "\TWAIN" after them.
  std::string longdir = windows_dir_ + "/" + std::string(140 - windows_dir_.size() - 1, 'w');
  // The TWAIN folder is really created below, so staying put can only come from the length: 140 +
  // 6 + 1 for the terminator is 147 bytes. The padding is computed with unsigned numbers, so
  // windows_dir_ has to be shorter than 140 characters.
  ASSERT_EQ(longdir.size(), 140u);
  ::mkdir(longdir.c_str(), 0755);
  ::mkdir((longdir + "/TWAIN").c_str(), 0755);
  ::setenv("XLBR_WINDOWS_DIR", longdir.c_str(), 1);
  const std::string dir = cwd();
  PluginScenario s(1);
  s.run(3, 1);
  EXPECT_TRUE(s.called);
  EXPECT_EQ(cwd(), dir);
}

TEST_F(PluginTest, Kind1EntersATwainFolderThatJustFitsTheBuffer) {
  // 137 characters and "\TWAIN" fill the 144-byte buffer to its last byte.
  std::string longdir = windows_dir_ + "/" + std::string(137 - windows_dir_.size() - 1, 'f');
  // 137 + 6 + 1 is exactly 144, so together with the 140-character case this pins the limit from
  // both sides.
  ASSERT_EQ(longdir.size(), 137u);
  ::mkdir(longdir.c_str(), 0755);
  ::mkdir((longdir + "/TWAIN").c_str(), 0755);
  ::setenv("XLBR_WINDOWS_DIR", longdir.c_str(), 1);
  PluginScenario s(1);
  s.run(3, 1);
  EXPECT_TRUE(s.called);
  EXPECT_EQ(cwd(), longdir + "/TWAIN");
}

struct ResultCase {
  const char* name;
  uint32_t selector;
  uint16_t expected;
};
void PrintTo(const ResultCase& c, std::ostream* os) { *os << c.name; }

class Kind1Result : public PluginTest, public ::testing::WithParamInterface<ResultCase> {};

// The scenario's plug-in stores 0x0BAD as its result, and a kind-1 call with selector 5 turns that
// into 0. The low word decides: 0x10005 counts as 5, while 0x0105 does not and keeps 0x0BAD.
TEST_P(Kind1Result, Selector5ClearsThePluginsResult) {
  PluginScenario s(1);
  s.run(GetParam().selector, 1);
  EXPECT_EQ(s.result, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Kind1Result,
    ::testing::Values(ResultCase{"selector5", 5, 0}, ResultCase{"selector5_high_word", 0x10005, 0},
                      ResultCase{"selector6", 6, 0x0BAD}, ResultCase{"selector4", 4, 0x0BAD},
                      ResultCase{"selector_low_byte_5_high_byte_set", 0x0105, 0x0BAD}),
    [](const auto& row) { return std::string(row.param.name); });

// Selector 5 has no special meaning for kind 3, so the plug-in's result survives.
TEST_F(PluginTest, Kind3ResultIsTheOnePluginSet) {
  PluginScenario s(3);
  s.run(5, 3);
  EXPECT_EQ(s.result, 0x0BAD);
}

// Kind 1: the extra argument is the value behind host field 0x474, passed as
// a far pointer and written back through the host's pointer after the call.
TEST_F(PluginTest, Kind1ExtraArgumentIsReadAndRestoredThroughTheHostField) {
  // Index 1 in targets and new_targets belongs to the pointer field at host offset 0x474.
  PluginScenario s(1);
  uint32_t extra_seen = 0;
  s.plugin_hook = [&](uint8_t*, const xlbr16::Call& c) {
    extra_seen = k32::MapSL(k32::FarPtr16{c.args[5]});
    EXPECT_NE(c.args[5] >> 16, 0u) << "extra value not passed as a 16:16 address";
    k32::store32(s.targets[1].data(), 0x0000BEEF);  // the plug-in changes the value behind it
  };
  s.run(3, 1);
  EXPECT_EQ(extra_seen, s.target_value(1));
  // The plug-in stored 0xBEEF here, so finding the first value again proves that it was written
  // back after the call.
  EXPECT_EQ(k32::load32(s.targets[1].data()), s.target_value(1));
  // The plug-in's replacement pointer leads to this place. It must stay zero, because kind 1
  // writes through the address the host supplied.
  EXPECT_EQ(k32::load32(s.new_targets[1].data() + 4), 0u)
      << "written through the field the plug-in left";
  EXPECT_EQ(s.host, s.expected_host());
}

TEST_F(PluginTest, Kind1WithANullExtraFieldPassesZeroAndWritesNothing) {
  PluginScenario s(1);
  k32::store32(s.host.data() + 0x474, 0);
  // expected_host() builds on before, so the snapshot has to be taken again after the host block
  // is edited.
  s.before = s.host;
  s.run(3, 1);
  ASSERT_TRUE(s.called);
  EXPECT_EQ(s.seen_extra_far, 0u);
  EXPECT_EQ(s.seen_pointers[1], 0u);
  for (std::size_t k = 0; k < s.targets.size(); ++k) {
    // Targets beyond the layout's pointer rows were not given a value, so they are left out.
    if (k < s.pointer_rows().size()) {
      EXPECT_EQ(k32::load32(s.targets[k].data()), s.target_value(k));
    }
  }
  EXPECT_EQ(s.host, s.expected_host());
}

// Kind 3: the extra argument travels as the low word, and is written back
// through field 0x0B7 as the plug-in left it.
TEST_F(PluginTest, Kind3ExtraArgumentFollowsTheFieldAsThePluginLeftIt) {
  PluginScenario s(3);
  // The old target is changed during the call. The value that later turns up at the new address is
  // the earlier one, so it was read before the plug-in ran.
  s.plugin_hook = [&](uint8_t*, const xlbr16::Call&) { k32::store32(s.targets[3].data(), 0x99); };
  s.run(3, 3);
  // The value is cut to 16 bits for the argument, but the write back below restores all 32.
  EXPECT_EQ(s.seen_extra_far, s.target_value(3) & 0xFFFF);
  EXPECT_EQ(k32::load32(s.new_targets[3].data() + 4), s.target_value(3));
  EXPECT_EQ(k32::load32(s.targets[3].data()), 0x99u) << "old field target written";
  EXPECT_EQ(s.host, s.expected_host());
}

// Kind 3 follows the field as the plug-in left it even when the host's was
// null: the extra value, then 0, is written through the new address.
TEST_F(PluginTest, Kind3WritesZeroThroughAFieldThePluginSetFromNull) {
  PluginScenario s(3);
  k32::store32(s.host.data() + 0x0BC, 0);
  s.before = s.host;
  // A nonzero filler makes the write of 0 visible.
  k32::store32(s.new_targets[3].data() + 4, 0x5555AAAA);
  s.run(3, 3);
  ASSERT_TRUE(s.called);
  EXPECT_EQ(s.seen_extra_far, 0u);
  EXPECT_EQ(k32::load32(s.new_targets[3].data() + 4), 0u);
  EXPECT_EQ(s.host, s.expected_host());
}

TEST_F(PluginTest, Kind3WithANullExtraFieldPassesZero) {
  PluginScenario s(3);
  k32::store32(s.host.data() + 0x0BC, 0);
  s.before = s.host;
  // The hook runs after the scenario has put its own address into the field, so null is what the
  // library finds there after the call.
  s.plugin_hook = [&](uint8_t* b16, const xlbr16::Call&) { k32::store32(b16 + 0x0B7, 0); };
  s.run(3, 3);
  ASSERT_TRUE(s.called);
  EXPECT_EQ(s.seen_extra_far, 0u);
  EXPECT_EQ(k32::load32(s.new_targets[3].data() + 4), 0u);
  EXPECT_EQ(s.host, s.expected_host());
}

}  // namespace
