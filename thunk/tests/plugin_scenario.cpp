/*
 * Builds a host block whose pointer fields lead to guarded buffers, acts as the plug-in when the
 * call arrives, and predicts the memory afterwards. The constructor takes `before` last; run()
 * installs play(), which records the 16-bit block before changing it. play() and expected_host()
 * both draw on plugin_byte() and new_flat(), so `plugin` and `repoint` must stay unchanged between
 * the call and the check.
 */
#include "plugin_scenario.h"

#include "../platform/selectors.h"
#include "host.h"

namespace {
// A kind without a layout gets the first one. The scenario keeps the reference, so the list must
// outlive it.
const Layout& layout_of(unsigned kind) {
  for (const auto& l : layouts()) {
    if (l.kind == kind) return l;
  }
  return layouts().front();
}

constexpr std::size_t kRegion = 0x10000;
}  // namespace

PluginScenario::PluginScenario(unsigned kind) : layout(layout_of(kind)) {
  host.resize(layout.host_size + 64);
  for (std::size_t i = 0; i < host.size(); ++i) host[i] = host_byte(i);
  for (auto& t : targets) t.fill(kGuardByte);
  for (auto& t : new_targets) {
    t.fill(kGuardByte);
    k32::store32(t.data() + 4, 0);
  }
  // Three regions are enough for the worst case: a boundary 0xFFFF bytes in, plus 0x8000, slot 7
  // and both shifts, ends near 0x281E7, below 0x30000.
  far_region.assign(3 * kRegion, kGuardByte);
  auto ptrs = pointer_rows();
  for (std::size_t k = 0; k < ptrs.size(); ++k) {
    k32::store32(host.data() + ptrs[k]->host, k32::flat_of(targets[k].data()));
    k32::store32(targets[k].data(), target_value(k));
  }
  // Needs far_region and targets at their final addresses, since new_flat_far() is computed from
  // both.
  for (std::size_t k = 0; k < ptrs.size(); ++k) {
    const uint32_t far = k32::flat_of(far_region.data());
    const uint32_t place = new_flat_far(k);
    k32::store32(far_region.data() + (place - far), 0);
  }
  before = host;
}

// The selectors stay mapped until here because the far pointers play() leaves in the block are
// still to be resolved after it returns.
PluginScenario::~PluginScenario() {
  for (auto p : plugin_selectors) k32::SUnMapLS(p);
}

std::vector<const Row*> PluginScenario::pointer_rows() const {
  std::vector<const Row*> out;
  for (const auto& r : layout.rows) {
    if (r.ptr) out.push_back(&r);
  }
  return out;
}

// Past the first 64 KiB boundary of the region, moved on by a few bytes or
// by a region where `old` shares a half with it.
uint32_t far_place(const std::vector<uint8_t>& region, uint32_t old, uint32_t slot) {
  // With start 0x12345678 the boundary is 0x12350000 and slot 1 lands at 0x12358044. An `old`
  // ending in 0x8044 moves it to 0x12358064, still inside its 0x40-byte slot; an `old` in
  // 0x1235xxxx moves it to 0x12368044, which leaves the low half alone.
  const uint32_t start = k32::flat_of(region.data());
  const uint32_t boundary = (start + 0xFFFFu) & ~0xFFFFu;
  uint32_t place = boundary + 0x8000u + 0x40u * slot + 4;
  if (((place ^ old) & 0xFFFFu) == 0) place += 0x20;
  if (((place ^ old) >> 16) == 0) place += 0x10000u;
  return place;
}

uint32_t PluginScenario::new_flat_far(std::size_t k) const {
  return far_place(far_region, k32::flat_of(targets[k].data()), static_cast<uint32_t>(k));
}

uint32_t PluginScenario::new_flat(std::size_t k) const {
  switch (repoint) {
    case Repoint::near: return k == 0 ? 0 : k32::flat_of(new_targets[k].data()) + 4;
    case Repoint::far: return new_flat_far(k);
    case Repoint::null: return 0;
  }
  return 0;
}

void PluginScenario::run(uint32_t selector, uint32_t kind_arg) {
  // The handler captures this, so it must not be called once the scenario is gone.
  xlbr16::set_handler([this](const xlbr16::Call& c) { return play(c); });
  make_call(selector, kind_arg);
}

void PluginScenario::make_call(uint32_t selector, uint32_t kind_arg) {
  call_plugin(entry, host.data(), &data, &result, selector, kind_arg);
}

k32::Regs16 PluginScenario::play(const xlbr16::Call& c) {
  called = true;
  call = c;
  uint8_t* b16 = at16(c.args[1]);
  if (b16 == nullptr) return k32::Regs16{};
  seen16.assign(b16, b16 + layout.size16);
  auto ptrs = pointer_rows();
  for (const Row* r : ptrs)
    seen_pointers.push_back(k32::MapSL(k32::FarPtr16{k32::load32(b16 + r->off16)}));
  seen_data = k32::MapSL(k32::FarPtr16{c.args[2]});
  seen_result = k32::MapSL(k32::FarPtr16{c.args[3]});
  if (c.args.size() == 6) seen_extra_far = c.args[5];

  if (plugin == Plugin::rewrites) {
    // The pattern covers pointer fields too, so it has to come before the loop that stores the new
    // pointers.
    for (std::size_t i = 0; i < layout.size16; ++i) b16[i] = plugin_byte(i);
    for (std::size_t k = 0; k < ptrs.size(); ++k) {
      uint32_t far = 0;
      if (const uint32_t flat = new_flat(k); flat != 0) {
        // A segment based kNewOffset + 4 below the new place, so the new
        // address has an offset with both bytes set.
        k32::FarPtr16 p = k32::SMapLS(flat - (kNewOffset + 4));
        plugin_selectors.push_back(p);
        // For flat 0x12358044 the segment base is 0x1234BCA0, and offset 0xC3A4 leads back to the
        // same byte.
        far = k32::FarPtr16::make(p.selector(), kNewOffset + 4).raw;
      }
      k32::store32(b16 + ptrs[k]->off16, far);
    }
    if (uint8_t* d = at16(c.args[2])) k32::store32(d, 0xDA7A0001);
    if (uint8_t* r = at16(c.args[3])) k32::store16(r, 0x0BAD);
  }
  // Runs for leaves_alone too; whatever the hook changes in the block is not reflected in
  // expected_host().
  if (plugin_hook) plugin_hook(b16, c);
  return k32::Regs16{};
}

std::vector<uint8_t> PluginScenario::expected_host() const {
  std::vector<uint8_t> h = before;
  if (plugin == Plugin::leaves_alone) return h;
  auto ptrs = pointer_rows();
  for (const auto& r : layout.rows) {
    if (!r.back) continue;
    // Pattern bytes follow the 16-bit offset, not the host one: off16 10 with j = 1 gives
    // plugin_byte(11), 0x4E. Pointer rows get pattern bytes here as well, which the next loop
    // replaces with flat addresses.
    for (std::size_t j = 0; j < r.size; ++j) h[r.host + j] = plugin_byte(r.off16 + j);
  }
  for (std::size_t k = 0; k < ptrs.size(); ++k) {
    if (!ptrs[k]->back) continue;
    k32::store32(h.data() + ptrs[k]->host, new_flat(k));
  }
  return h;
}

std::vector<uint8_t> PluginScenario::expected_16() const {
  // Bytes that no row covers are expected to be zero.
  std::vector<uint8_t> b(layout.size16, 0);
  for (const auto& r : layout.rows) {
    for (std::size_t j = 0; j < r.size; ++j) b[r.off16 + j] = before[r.host + j];
  }
  return b;
}

::testing::AssertionResult PluginScenario::neighbours_intact() const {
  if (data_cells[0] != kDataGuard[0] || data_cells[2] != kDataGuard[1])
    return ::testing::AssertionFailure() << "a value beside data was written";
  if (result_cells[0] != kResultGuard[0] || result_cells[2] != kResultGuard[1])
    return ::testing::AssertionFailure() << "a value beside result was written";
  for (std::size_t k = 0; k < targets.size(); ++k) {
    for (std::size_t i = 4; i < 16; ++i) {
      if (targets[k][i] != kGuardByte)
        return ::testing::AssertionFailure() << "byte " << i << " of target " << k << " written";
    }
    for (std::size_t i = 0; i < 16; ++i) {
      if ((i < 4 || i >= 8) && new_targets[k][i] != kGuardByte)
        return ::testing::AssertionFailure()
               << "byte " << i << " of new target " << k << " written";
    }
  }
  // Far places themselves (4 bytes each) may be written; no byte around them.
  std::vector<bool> place(far_region.size(), false);
  const uint32_t start = k32::flat_of(far_region.data());
  // These places are exempt whatever `repoint` says, because the constructor zeroes them in every
  // scenario.
  for (std::size_t k = 0; k < pointer_rows().size(); ++k) {
    for (uint32_t i = 0; i < 4; ++i) place[new_flat_far(k) - start + i] = true;
  }
  for (std::size_t i = 0; i < far_region.size(); ++i) {
    if (!place[i] && far_region[i] != kGuardByte)
      return ::testing::AssertionFailure() << "byte " << i << " of the far region written";
  }
  return ::testing::AssertionSuccess();
}
