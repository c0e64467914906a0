// Every row of the four block layouts: what the plug-in is handed, and
// exactly which host bytes come back.
#include <algorithm>
#include <set>

#include "plugin_fixture.h"

namespace {

class BlockKinds : public PluginTest, public ::testing::WithParamInterface<unsigned> {};

TEST_P(BlockKinds, TranslatesEveryRowAndCopiesBackOnlyTheMarkedOnes) {
  PluginScenario s(GetParam());
  s.run(3, GetParam());
  ASSERT_TRUE(s.called);
  EXPECT_EQ(s.call.index, s.layout.ut32_index);
  EXPECT_EQ(s.call.args[0], s.entry);
  EXPECT_EQ(s.call.args[4], 3u);
  EXPECT_EQ(s.seen_data, k32::flat_of(&s.data));
  EXPECT_EQ(s.seen_result, k32::flat_of(&s.result));

  // The 16-bit block: every row at its 16-bit offset, zero elsewhere, and each
  // pointer field a 16:16 address of the host's pointer.
  auto seen = s.seen16;
  const auto expected16 = s.expected_16();
  auto ptrs = s.pointer_rows();
  ASSERT_EQ(s.seen_pointers.size(), ptrs.size());
  for (std::size_t k = 0; k < ptrs.size(); ++k) {
    EXPECT_EQ(s.seen_pointers[k], k32::load32(s.before.data() + ptrs[k]->host))
        << "pointer row " << k;
    EXPECT_NE(k32::load32(seen.data() + ptrs[k]->off16) >> 16, 0u)
        << "pointer row " << k << " not mapped";
    std::copy_n(expected16.begin() + ptrs[k]->off16, 4, seen.begin() + ptrs[k]->off16);
  }
  EXPECT_EQ(seen, expected16);

  // The host block, margin included: the copied-back rows and nothing else.
  EXPECT_EQ(s.host, s.expected_host());
  EXPECT_EQ(s.data, 0xDA7A0001u);
  EXPECT_EQ(s.result, 0x0BADu);
  EXPECT_TRUE(s.neighbours_intact());
}

INSTANTIATE_TEST_SUITE_P(Kinds, BlockKinds, ::testing::Values(1u, 2u, 3u, 4u),
                         [](const auto& row) { return "kind" + std::to_string(row.param); });

TEST_F(PluginTest, Kind2WritesOnlyItsFourHostRanges) {
  PluginScenario s(2);
  s.run(1, 2);
  std::set<std::size_t> changed;
  for (std::size_t i = 0; i < s.host.size(); ++i) {
    if (s.host[i] != s.before[i]) changed.insert(i);
  }
  std::set<std::size_t> allowed;
  for (auto [from, to] :
       {std::pair{0x00C, 0x010}, {0x324, 0x334}, {0x43A, 0x43B}, {0x44C, 0x450}}) {
    for (std::size_t i = from; i < static_cast<std::size_t>(to); ++i) allowed.insert(i);
  }
  // A pointer field may legitimately come back with the same bytes; all
  // others differ because the two patterns never agree.
  EXPECT_TRUE(std::includes(allowed.begin(), allowed.end(), changed.begin(), changed.end()));
  for (std::size_t i : allowed) {
    const bool pointer = (i >= 0x330 && i < 0x334) || i >= 0x44C;
    if (!pointer) {
      EXPECT_TRUE(changed.count(i)) << "byte " << i << " not written back";
    }
  }
}

// The kind-1 16-bit block is one static block; every kind-1 call starts it
// from zero, so nothing of the last call reaches the next plug-in.
TEST_F(PluginTest, Kind1BlockStartsFromZeroOnEveryCall) {
  PluginScenario first(1);
  first.run(3, 1);
  ASSERT_TRUE(first.called);
  PluginScenario second(1);
  second.run(4, 1);
  ASSERT_TRUE(second.called);
  auto seen = second.seen16;
  const auto expected16 = second.expected_16();
  for (const Row* r : second.pointer_rows())
    std::copy_n(expected16.begin() + r->off16, 4, seen.begin() + r->off16);
  EXPECT_EQ(seen, expected16) << "bytes of the previous kind-1 call handed to the plug-in";
  EXPECT_TRUE(std::all_of(seen.begin() + 0x4BE, seen.end(), [](uint8_t b) { return b == 0; }));
}

TEST_F(PluginTest, AFieldNoRowListsIsNeitherSentNorChanged) {
  PluginScenario s(1);
  s.host[0x01A] = 0x5A;
  s.host[0x01B] = 0xA5;
  s.before = s.host;
  s.run(2, 1);
  EXPECT_EQ(s.host[0x01A], 0x5A);
  EXPECT_EQ(s.host[0x01B], 0xA5);
  // Host 0x01A..0x01B falls between rows; the 16-bit block has no place for it.
  EXPECT_EQ(s.seen16[0x018], s.before[0x018]);
  EXPECT_EQ(s.seen16[0x01A], s.before[0x01C]);
}

}  // namespace
