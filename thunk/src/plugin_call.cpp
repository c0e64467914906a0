// XlbrCall16BitPlugin: translates the host's parameter block to the 16-bit
// layout of its kind, calls the plug-in through the companion and copies the
// plug-in's answers back.
#include <cstring>

#include "../platform/far_ptr.h"
#include "../platform/selectors.h"
#include "../platform/win32.h"
#include "api.h"
#include "block_tables.h"
#include "kind1_state.h"
#include "thunk_data.h"
#include "ut32_call.h"

namespace xlbr {
namespace {

constexpr std::size_t kKind1Size16 = 1442;
constexpr unsigned kSelector0Index = 4;
constexpr std::size_t kSelector0Bytes = 256;
constexpr uint16_t kSelector0Pointers[] = {0};

// Kept for the library's lifetime: cleared at the start of every kind-1 call
// and holding the last call's content afterwards.
alignas(4) uint8_t kind1_block16[kKind1Size16];
uint8_t* current_block = nullptr;

// Kind-1 plug-ins run in the TWAIN folder of the Windows directory. The
// folder stays current afterwards; when it cannot be formed or entered the
// call goes on in the current folder.
void enter_twain_directory() {
  static constexpr char kTwain[] = "\\TWAIN";
  char dir[144] = {};
  uint32_t n = k32::GetWindowsDirectoryA(dir, sizeof dir);
  if (n == 0 || n + sizeof kTwain > sizeof dir) return;  // unset, or no room for the suffix
  k32::lstrcatA(dir, kTwain);
  k32::_chdir(dir);
}

void selector0_call(uint32_t entry, uint8_t* block, uint32_t data, uint32_t result,
                    uint16_t selector) {
  uint8_t first[4];
  std::memcpy(first, block, 4);
  call_block_entry({kSelector0Index, entry, block, kSelector0Bytes, kSelector0Pointers, data,
                    result, selector, std::nullopt});
  std::memcpy(block, first, 4);
}

void kind_call(unsigned kind, const BlockKind& k, uint32_t entry, uint8_t* host, uint32_t data,
               uint16_t* result, uint16_t selector) {
  alignas(4) uint8_t temp16[kKind1Size16];
  uint8_t* b16 = kind == 1 ? kind1_block16 : temp16;
  std::memset(b16, 0, k.size16);
  if (kind == 1) current_block = host;
  for (const BlockRow& r : k.rows) std::memcpy(b16 + r.off16, host + r.host, r.size);

  uint32_t p = 0;
  if (k.extra == Extra::far_from_host) p = k32::load32(host + k.extra_offset);
  if (k.extra == Extra::word_from_16) p = k32::load32(b16 + k.extra_offset);
  const uint32_t extra = p != 0 ? *k32::ptr_of<uint32_t>(p) : 0;

  BlockCall call{k.ut32_index,         entry,    b16,         k.size16, k.pointer_offsets, data,
                 k32::flat_of(result), selector, std::nullopt};
  if (k.extra == Extra::far_from_host) call.extra = extra;
  if (k.extra == Extra::word_from_16) call.extra = extra & 0xFFFFu;
  call_block_entry(call);

  if (kind == 1 && selector == 5) *result = 0;
  // Kind 3 follows the field as the plug-in left it; kind 1 the host's value.
  if (k.extra == Extra::word_from_16) p = k32::load32(b16 + k.extra_offset);
  if (k.extra != Extra::none && p != 0) *k32::ptr_of<uint32_t>(p) = extra;

  for (const BlockRow& r : k.rows) {
    if (r.copied_back) std::memcpy(host + r.host, b16 + r.off16, r.size);
  }
  if (kind == 1) current_block = nullptr;
}

}  // namespace

uint8_t* current_kind1_block() { return current_block; }

void copy_back_kind1_rows(const uint8_t* block16) {
  if (current_block == nullptr || block16 == nullptr) return;
  for (const BlockRow& r : block_kind(1)->rows) {
    if (!r.copied_back) continue;
    if (r.pointer) {
      k32::store32(current_block + r.host,
                   k32::MapSL(k32::FarPtr16{k32::load32(block16 + r.off16)}));
    } else {
      std::memcpy(current_block + r.host, block16 + r.off16, r.size);
    }
  }
}

}  // namespace xlbr

XLBR_API void XlbrCall16BitPlugin(uint32_t entry, uint8_t* block, uint32_t* data, uint16_t* result,
                                  uint32_t selector, uint32_t kind) noexcept {
  using namespace xlbr;
  if (!library_attached()) return;
  const auto sel = static_cast<uint16_t>(selector);
  if (sel == 0) {
    selector0_call(entry, block, k32::flat_of(data), k32::flat_of(result), sel);
    return;
  }
  const auto k = static_cast<uint16_t>(kind);
  const BlockKind* layout = block_kind(k);
  if (layout == nullptr) return;
  if (k == 1) enter_twain_directory();
  kind_call(k, *layout, entry, block, k32::flat_of(data), result, sel);
}
