/*
 * Carries calls from flat 32-bit code into the companion. call_ut32 builds a 16-bit argument frame
 * from the script entry, passes it through FT_Thunk and widens the answer. call_block_entry builds
 * on it for parameter blocks, translating the pointer fields in a private copy before and after
 * the call.
 */
#include "ut32_call.h"

#include <array>
#include <cstring>

#include "../platform/frame16.h"
#include "../platform/selectors.h"
#include "../platform/thunk_connect.h"
#include "scripts.h"
#include "thunk_data.h"

namespace xlbr {
namespace {

constexpr std::size_t kMaxBlock16 = 1442;  // the kind-1 block is the largest
constexpr std::size_t kMaxPointerFields = 8;

// AX = 0xFFFF becomes 0xFFFFFFFF as word_sx but 0x0000FFFF as word_zx; DX = 1 with AX = 2 becomes
// 0x00010002 as dword.
uint32_t widen(script::Res form, k32::Regs16 r) {
  switch (form) {
    case script::Res::word_sx:
      return static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(r.ax)));
    case script::Res::word_zx: return r.ax;
    case script::Res::dword: return static_cast<uint32_t>(r.dx) << 16 | r.ax;
    case script::Res::far: return k32::MapSL(k32::FarPtr16::make(r.dx, r.ax));
    default: return 0;
  }
}

}  // namespace

uint32_t call_ut32(unsigned index, std::initializer_list<uint32_t> values) {
  const script::Entry& e = script::ut32[index];
  // Checked before anything is mapped, and it keeps the loop below within e.args. The index itself
  // must be below 16.
  if (values.size() != e.argc) return 0;
  k32::Frame16 frame;
  std::array<k32::FarPtr16, 6> mapped{};
  unsigned n_mapped = 0;
  unsigned i = 0;
  for (uint32_t v : values) {
    switch (e.args[i++]) {
      case script::Arg::word:
      case script::Arg::byte: frame.push_word(static_cast<uint16_t>(v)); break;
      case script::Arg::dword: frame.push_dword(v); break;
      case script::Arg::far:
      case script::Arg::block: {
        k32::FarPtr16 p = k32::SMapLS(v);
        mapped[n_mapped++] = p;
        frame.push_far(p);
        break;
      }
    }
  }
  // Plain entries go through the first code slot, block calls the second.
  const uint32_t slot_field =
      index <= 4 ? offsetof(Ut32Half, block_slot) : offsetof(Ut32Half, plain_slot);
  k32::Regs16 r;
  // slot_field is the offset of the field that holds the slot's offset, 0x20 for block calls and
  // 0x1C otherwise, not the slot's own offset.
  k32::FT_Thunk(&ut32_ThunkData32, slot_field, index, frame, r);
  uint32_t result = widen(e.result, r);
  // Released after widening, because a far result may point into memory mapped for this call.
  for (unsigned m = 0; m < n_mapped; ++m) k32::SUnMapLS(mapped[m]);
  return result;
}

void call_block_entry(const BlockCall& c) {
  // A block beyond either limit is not sent at all, and block16 stays as it was.
  if (c.size > kMaxBlock16 || c.pointer_offsets.size() > kMaxPointerFields) return;
  std::array<uint8_t, kMaxBlock16> copy;
  std::memcpy(copy.data(), c.block16, c.size);
  std::array<k32::FarPtr16, kMaxPointerFields> fields{};
  unsigned n = 0;
  for (uint16_t off : c.pointer_offsets) {
    // The mapping is also kept in fields, since the plug-in may overwrite the one stored in the
    // copy.
    fields[n] = k32::SMapLS(k32::load32(copy.data() + off));
    k32::store32(copy.data() + off, fields[n++].raw);
  }
  const uint32_t block = k32::flat_of(copy.data());
  // The number of values must equal the entry's argc, so extra has to be set for indexes 1 and 3
  // and empty for the others.
  if (c.extra) {
    call_ut32(c.index, {c.entry, block, c.data, c.result, c.selector, *c.extra});
  } else {
    call_ut32(c.index, {c.entry, block, c.data, c.result, c.selector});
  }
  // The 16-bit side may have replaced pointer fields; convert what it left.
  for (uint16_t off : c.pointer_offsets) {
    uint32_t far = k32::load32(copy.data() + off);
    k32::store32(copy.data() + off, k32::MapSL(k32::FarPtr16{far}));
  }
  std::memcpy(c.block16, copy.data(), c.size);
  // Releases the mappings made above, whatever the fields hold now, and only after the conversion
  // back, which may still depend on them.
  for (unsigned m = 0; m < n; ++m) k32::SUnMapLS(fields[m]);
}

}  // namespace xlbr
