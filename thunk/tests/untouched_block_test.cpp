// A plug-in that returns with its block exactly as it got it. Every pointer
// field then still holds the 16:16 address the library made for it, so the
// host block comes back byte for byte as it was only when each field is
// converted back before its selector is released. The plug-in changes
// nothing but the value behind the extra-argument field, which the library
// writes back through that field.
#include "../platform/selectors.h"
#include "plugin_fixture.h"

namespace {

// Host offset of the extra-argument field, for the kinds that have one.
int extra_field(unsigned kind) {
  if (kind == 1) return 0x474;
  if (kind == 3) return 0x0BC;
  return -1;
}

class UntouchedBlock : public PluginTest, public ::testing::WithParamInterface<unsigned> {};

TEST_P(UntouchedBlock, ComesBackToTheHostAsItWas) {
  const unsigned kind = GetParam();
  PluginScenario s(kind);
  s.plugin = PluginScenario::Plugin::leaves_alone;
  const auto ptrs = s.pointer_rows();
  std::size_t extra = ptrs.size();
  for (std::size_t k = 0; k < ptrs.size(); ++k) {
    if (ptrs[k]->host == extra_field(kind)) extra = k;
  }
  ASSERT_EQ(extra < ptrs.size(), extra_field(kind) >= 0);
  s.plugin_hook = [&](uint8_t*, const xlbr16::Call&) {
    if (extra < ptrs.size()) k32::store32(s.targets[extra].data(), 0x0BADF00D);
  };
  s.run(3, kind);
  ASSERT_TRUE(s.called);
  EXPECT_EQ(s.call.index, s.layout.ut32_index);
  EXPECT_EQ(s.host, s.before) << "the host block, margin included";
  EXPECT_EQ(s.data, 0x11112222u);
  EXPECT_EQ(s.result, 0x3333u);
  for (std::size_t k = 0; k < ptrs.size(); ++k) {
    EXPECT_EQ(k32::load32(s.targets[k].data()), s.target_value(k))
        << "the value behind pointer row " << k;
  }
  EXPECT_TRUE(s.neighbours_intact());
}

INSTANTIATE_TEST_SUITE_P(Kinds, UntouchedBlock, ::testing::Values(1u, 2u, 3u, 4u),
                         [](const auto& row) { return "kind" + std::to_string(row.param); });

// Selector 0: the 256 bytes come back as they went, and so does the rest.
TEST_F(PluginTest, UntouchedSelector0BlockComesBackAsItWas) {
  static uint8_t first_target[16];
  std::vector<uint8_t> block(300);
  for (std::size_t i = 0; i < block.size(); ++i) block[i] = PluginScenario::host_byte(i);
  k32::store32(block.data(), k32::flat_of(first_target));
  const auto before = block;
  std::array<uint32_t, 3> data{0x44445554, 0x44445555, 0x44445556};
  std::array<uint16_t, 3> result{0x6665, 0x6666, 0x6667};
  uint32_t first_seen = 0;
  xlbr16::set_handler([&](const xlbr16::Call& c) {
    first_seen = k32::MapSL(k32::FarPtr16{k32::load32(at16(c.args[1]))});
    return k32::Regs16{};
  });
  call_plugin(7, block.data(), &data[1], &result[1], 0, 1);
  EXPECT_EQ(first_seen, k32::flat_of(first_target));
  EXPECT_EQ(block, before);
  EXPECT_EQ(data, (std::array<uint32_t, 3>{0x44445554, 0x44445555, 0x44445556}));
  EXPECT_EQ(result, (std::array<uint16_t, 3>{0x6665, 0x6666, 0x6667}));
}

}  // namespace
