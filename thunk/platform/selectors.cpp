/*
 * Hands out table entries as selectors for flat addresses and turns 16:16 addresses back into flat
 * ones. One mutex guards the table and the search position; lookup does not lock, so its callers
 * must already hold the mutex.
 */
#include "selectors.h"

#include <array>
#include <mutex>

namespace k32 {
namespace {

constexpr unsigned kEntries = 4096;  // LDT-sized; index 0 is never handed out

struct Descriptor {
  uint32_t base = 0;
  uint32_t fixes = 0;
  bool used = false;
};

std::mutex table_mutex;
std::array<Descriptor, kEntries> table;
unsigned next_free = 1;

// LDT selectors with RPL 3, as a 16-bit program sees them.
constexpr uint16_t selector_for(unsigned index) { return static_cast<uint16_t>(index << 3 | 7); }

Descriptor* lookup(uint16_t sel) {
  // Index 1 is selector 0x000F; a value whose low three bits are not all set was not made by
  // selector_for.
  if ((sel & 7) != 7) return nullptr;
  unsigned index = sel >> 3;
  if (index == 0 || index >= kEntries || !table[index].used) return nullptr;
  return &table[index];
}

}  // namespace

FarPtr16 SMapLS(uint32_t flat) {
  if (flat < 0x10000u) return FarPtr16{flat};
  std::lock_guard lock(table_mutex);
  for (unsigned n = 0; n < kEntries - 1; ++n) {
    // The search starts at next_free and wraps inside 1..4095, so index 0 is skipped: with
    // next_free 4095, n = 1 gives 4095 % 4095 + 1 = 1.
    unsigned index = (next_free - 1 + n) % (kEntries - 1) + 1;
    if (!table[index].used) {
      table[index] = Descriptor{flat, 0, true};
      // Moving past the entry just taken delays the reuse of released selectors.
      next_free = index % (kEntries - 1) + 1;
      return FarPtr16::make(selector_for(index), 0);
    }
  }
  return FarPtr16{};
}

void SUnMapLS(FarPtr16 p) {
  if (p.selector() == 0) return;
  std::lock_guard lock(table_mutex);
  // Resetting the entry clears its fix count too.
  if (Descriptor* d = lookup(p.selector())) *d = Descriptor{};
}

uint32_t MapSL(FarPtr16 p) {
  if (p.selector() == 0) return p.raw;
  std::lock_guard lock(table_mutex);
  Descriptor* d = lookup(p.selector());
  return d ? d->base + p.offset() : 0;
}

uint32_t MapSLFix(FarPtr16 p) {
  if (p.selector() == 0) return p.raw;
  std::lock_guard lock(table_mutex);
  Descriptor* d = lookup(p.selector());
  if (!d) return 0;
  ++d->fixes;
  return d->base + p.offset();
}

void UnMapSLFixArray(unsigned count, const FarPtr16* ptrs) {
  std::lock_guard lock(table_mutex);
  for (unsigned i = 0; i < count; ++i) {
    if (ptrs[i].selector() == 0) continue;
    Descriptor* d = lookup(ptrs[i].selector());
    // A release without a matching fix is ignored, so the count cannot wrap below zero.
    if (d && d->fixes > 0) --d->fixes;
  }
}

std::size_t selectors_in_use() {
  std::lock_guard lock(table_mutex);
  std::size_t n = 0;
  for (const auto& d : table) n += d.used ? 1 : 0;
  return n;
}

std::size_t fixes_outstanding() {
  std::lock_guard lock(table_mutex);
  std::size_t n = 0;
  for (const auto& d : table) n += d.fixes;
  return n;
}

}  // namespace k32
