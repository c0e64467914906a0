/*
 * Plays both sides of one plug-in call from a layout table. The constructor fills a host block
 * with pattern bytes and valid pointers, and run() installs a handler that records what the
 * plug-in sees, overwrites the 16-bit block and then makes the call. The expected_ methods work
 * out from the same table what each side should hold, so tests compare them with host and seen16
 * after run().
 */
#include "plugin_scenario.h"

#include "../platform/selectors.h"
#include "host.h"

namespace {
const Layout& layout_of(unsigned kind) {
  for (const auto& l : layouts()) {
    if (l.kind == kind) return l;
  }
  // An unknown kind falls back to the first layout, so the table must not be empty.
  return layouts().front();
}
}  // namespace

PluginScenario::PluginScenario(unsigned kind) : layout(layout_of(kind)) {
  // The 64 bytes past the block carry the pattern too, so a write beyond its end shows up in the
  // comparison.
  host.resize(layout.host_size + 64);
  for (std::size_t i = 0; i < host.size(); ++i) host[i] = host_byte(i);
  auto ptrs = pointer_rows();
  for (std::size_t k = 0; k < ptrs.size(); ++k) {
    k32::store32(host.data() + ptrs[k]->host, k32::flat_of(targets[k].data()));
    k32::store32(targets[k].data(), target_value(k));
  }
  before = host;
}

// The library converts the plug-in's pointers after the handler returns, so their selectors must
// stay mapped until the call is over.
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

void PluginScenario::run(uint32_t selector, uint32_t kind_arg) {
  xlbr16::set_handler([this](const xlbr16::Call& c) {
    called = true;
    call = c;
    uint8_t* b16 = at16(c.args[1]);
    if (b16 == nullptr) return k32::Regs16{};
    // The block is saved before the handler overwrites it.
    seen16.assign(b16, b16 + layout.size16);
    auto ptrs = pointer_rows();
    for (const Row* r : ptrs)
      seen_pointers.push_back(k32::MapSL(k32::FarPtr16{k32::load32(b16 + r->off16)}));
    seen_data = k32::MapSL(k32::FarPtr16{c.args[2]});
    seen_result = k32::MapSL(k32::FarPtr16{c.args[3]});
    if (c.args.size() == 6) seen_extra_far = c.args[5];

    for (std::size_t i = 0; i < layout.size16; ++i) b16[i] = plugin_byte(i);
    for (std::size_t k = 0; k < ptrs.size(); ++k) {
      uint32_t far = 0;
      if (k != 0) {  // the first pointer field becomes null
        // A segment based kNewOffset below the target, so the new address
        // has an offset with both bytes set.
        k32::FarPtr16 p = k32::SMapLS(k32::flat_of(new_targets[k].data()) - kNewOffset);
        plugin_selectors.push_back(p);
        // The segment starts kNewOffset below the target, so offset kNewOffset + 4 lands 4 bytes
        // into it, where expected_host() expects the flat address to point.
        far = k32::FarPtr16::make(p.selector(), kNewOffset + 4).raw;
      }
      k32::store32(b16 + ptrs[k]->off16, far);
    }
    if (uint8_t* d = at16(c.args[2])) k32::store32(d, 0xDA7A0001);
    if (uint8_t* r = at16(c.args[3])) k32::store16(r, 0x0BAD);
    // The hook comes last, so a test can override anything written above.
    if (plugin_hook) plugin_hook(b16, c);
    return k32::Regs16{};
  });
  xlbr().XlbrCall16BitPlugin(entry, host.data(), &data, &result, selector, kind_arg);
}

// Bytes of the rows marked back are filled first, then the pointer fields among them are replaced
// by flat addresses. Rows not marked keep the host's bytes.
std::vector<uint8_t> PluginScenario::expected_host() const {
  std::vector<uint8_t> h = before;
  auto ptrs = pointer_rows();
  for (const auto& r : layout.rows) {
    if (!r.back) continue;
    for (std::size_t j = 0; j < r.size; ++j) h[r.host + j] = plugin_byte(r.off16 + j);
  }
  for (std::size_t k = 0; k < ptrs.size(); ++k) {
    if (!ptrs[k]->back) continue;
    uint32_t flat = k == 0 ? 0 : k32::flat_of(new_targets[k].data()) + 4;
    k32::store32(h.data() + ptrs[k]->host, flat);
  }
  return h;
}

std::vector<uint8_t> PluginScenario::expected_16() const {
  // Gaps between rows are expected to be zero. Pointer fields get the host's flat bytes here,
  // while the plug-in sees 16:16 addresses, so they need a separate check through seen_pointers.
  std::vector<uint8_t> b(layout.size16, 0);
  for (const auto& r : layout.rows) {
    for (std::size_t j = 0; j < r.size; ++j) b[r.off16 + j] = before[r.host + j];
  }
  return b;
}
