/*
 * Turns four lists of fields into the offsets that the tests hold the library's block tables to.
 * Each list goes through layout(), which has place_fields() walk it once with two running offsets,
 * one per side, and takes the host size from the last row. layouts() builds the results on its
 * first call and returns the same vector afterwards. Offsets come from the order, type and count
 * of the fields, so editing one can move the rows after it.
 */
#include "block_layouts.h"

#include <cstring>

namespace {

constexpr bool Y = true, N = false;

// The fields of each block, in order: name, type, count (an array of like
// elements), copied back. The names only tell the fields apart (d: DWORDs,
// w: WORDs, wp: pairs of WORDs, b: bytes, t: 256-byte texts, p: pointers);
// what the fields mean is the plug-in's and the host's business.
// clang-format off
constexpr Field kKind1[] = {
    {"d1",     &kDword,      3, N},
    {"d2",     &kDword,      1, Y},
    {"w1",     &kWord,       1, Y},
    {"wp1",    &kWordPair,   1, Y},
    {"w2",     &kWord,       1, Y},
    {"w3",     &kWord,       1, Y},
    {"d3",     &kDword,      2, Y},
    {"t1",     &kByte,     256, Y},
    {"t2",     &kByte,     256, Y},
    {"t3",     &kByte,     256, Y},
    {"p1",     &kPointer,    1, Y},
    {"d4",     &kDword,      2, Y},
    {"w4",     &kWord,       1, Y},
    {"w5",     &kWord,       1, Y},
    {"w6",     &kWord,       1, Y},
    {"d5",     &kDword,      2, Y},
    {"t4",     &kByte,     256, Y},
    {"w7",     &kWord,       1, N},
    {"b1",     &kByte,       1, Y},
    {"d6",     &kDword,      3, N},
    {"b2",     &kByte,      32, Y},
    {"b3",     &kByte,       1, N},
    {"b4",     &kByte,       1, Y},
    {"extra",  &kPointer,    1, Y},
    {"d7",     &kDword,     12, N},
    {"p2",     &kPointer,    1, N},
    {"p3",     &kPointer,    1, N},
    {"p4",     &kPointer,    1, N},
    {"d8",     &kDword,      1, N},
    {"b5",     &kByte,       1, N},
    {"b6",     &kByte,       2, Y},
    {"b7",     &kByte,       1, N},
    {"d9",     &kDword,      1, N},
    {"p5",     &kPointer,    1, N},
    {"b8",     &kByte,       1, Y},
};

// Seven fields come back, yet they form four host ranges, since d4, w4, w5 and p1 lie side by side
// from 0x324 up to 0x334. A changed flag must agree with the ranges spelled out in
// block_kinds_test.cpp.
constexpr Field kKind2[] = {
    {"d1",     &kDword,      3, N},
    {"d2",     &kDword,      1, Y},
    {"w1",     &kWord,       1, N},
    {"wp1",    &kWordPair,   1, N},
    {"w2",     &kWord,       1, N},
    {"w3",     &kWord,       1, N},
    {"d3",     &kDword,      2, N},
    {"t1",     &kByte,     256, N},
    {"t2",     &kByte,     256, N},
    {"t3",     &kByte,     256, N},
    {"d4",     &kDword,      2, Y},
    {"w4",     &kWord,       1, Y},
    {"w5",     &kWord,       1, Y},
    {"p1",     &kPointer,    1, Y},
    {"d5",     &kDword,      1, N},
    {"t4",     &kByte,     256, N},
    {"w6",     &kWord,       1, N},
    {"b1",     &kByte,       1, Y},
    {"d6",     &kDword,      4, N},
    {"p2",     &kPointer,    1, Y},
    {"w7",     &kWord,       1, N},
    {"d7",     &kDword,     10, N},
    {"p3",     &kPointer,    1, N},
    {"p4",     &kPointer,    1, N},
    {"p5",     &kPointer,    1, N},
    {"d8",     &kDword,      2, N},
    {"p6",     &kPointer,    1, N},
};

// The field named extra falls at host offset 188 but at 183 in the 16-bit block, as five bytes of
// host padding come before it. Kind 3 reads it through the 16-bit offset, kind 1 through the host
// offset.
constexpr Field kKind3[] = {
    {"d1",     &kDword,      3, N},
    {"d2",     &kDword,      2, Y},
    {"w1",     &kWord,       1, Y},
    {"wp1",    &kWordPair,   3, Y},
    {"w2",     &kWord,       1, Y},
    {"d3",     &kDword,      1, Y},
    {"w3",     &kWord,       1, Y},
    {"d4",     &kDword,      4, Y},
    {"w4",     &kWord,       1, Y},
    {"w5",     &kWord,       1, Y},
    {"d5",     &kDword,      2, Y},
    {"w6",     &kWord,       1, Y},
    {"w7",     &kWord,       1, Y},
    {"p1",     &kPointer,    1, N},
    {"d6",     &kDword,      1, Y},
    {"p2",     &kPointer,    1, N},
    {"d7",     &kDword,      1, Y},
    {"b1",     &kByte,       3, Y},
    {"d8",     &kDword,      2, Y},
    {"p3",     &kPointer,    1, N},
    {"d9",     &kDword,      1, Y},
    {"b2",     &kByte,       8, Y},
    {"d10",    &kDword,      2, N},
    {"w8",     &kWord,       1, N},
    {"d11",    &kDword,      2, N},
    {"d12",    &kDword,      2, Y},
    {"d13",    &kDword,     10, N},
    {"extra",  &kPointer,    1, N},
    {"p4",     &kPointer,    1, N},
    {"p5",     &kPointer,    1, N},
    {"d14",    &kDword,      2, N},
    {"p6",     &kPointer,    1, N},
};

// The sides differ by four gaps of two bytes, before d4, d6, d7 and d8, so the fields end at 996
// on the host and at 988 in the 16-bit block.
constexpr Field kKind4[] = {
    {"d1",     &kDword,      3, N},
    {"d2",     &kDword,      5, Y},
    {"d3",     &kDword,      2, N},
    {"p1",     &kPointer,    1, N},
    {"w1",     &kWord,       1, Y},
    {"wp1",    &kWordPair,   1, Y},
    {"w2",     &kWord,       1, Y},
    {"w3",     &kWord,       1, Y},
    {"d4",     &kDword,      2, Y},
    {"t1",     &kByte,     256, Y},
    {"t2",     &kByte,     256, Y},
    {"t3",     &kByte,     256, Y},
    {"d5",     &kDword,      3, Y},
    {"w4",     &kWord,       1, Y},
    {"w5",     &kWord,       1, Y},
    {"w6",     &kWord,       1, Y},
    {"d6",     &kDword,      2, Y},
    {"b1",     &kByte,      32, Y},
    {"b2",     &kByte,       1, N},
    {"b3",     &kByte,       1, Y},
    {"d7",     &kDword,      2, N},
    {"w7",     &kWord,       1, Y},
    {"d8",     &kDword,      1, Y},
    {"d9",     &kDword,      2, N},
    {"d10",    &kDword,      2, Y},
    {"d11",    &kDword,     10, N},
    {"p2",     &kPointer,    1, N},
    {"p3",     &kPointer,    1, N},
    {"p4",     &kPointer,    1, N},
    {"d12",    &kDword,      2, N},
    {"p5",     &kPointer,    1, N},
    {"d13",    &kDword,      1, N},
};
// clang-format on

uint16_t aligned(uint16_t offset, uint16_t alignment) {
  // Integer division rounds up to a multiple: offset 26 with alignment 4 gives 29 / 4 * 4 = 28,
  // and 28 stays 28. The alignment must not be zero.
  return static_cast<uint16_t>((offset + alignment - 1) / alignment * alignment);
}

// size16 is passed in because the block can be larger than its fields: those of kind 1 end at 1214
// of 1442 bytes.
Layout layout(unsigned kind, unsigned ut32_index, uint16_t size16, const char* extra,
              std::span<const Field> fields) {
  std::vector<Row> rows = place_fields(fields);
  // No tail padding is added: kind 1 ends at 1221, where a C sizeof would give 1224. The list must
  // not be empty, and rows must be read before the move below.
  const uint16_t host_size = static_cast<uint16_t>(rows.back().host + rows.back().size);
  return {kind, ut32_index, size16, host_size, extra, std::move(rows)};
}

}  // namespace

std::vector<Row> place_fields(std::span<const Field> fields) {
  std::vector<Row> rows;
  uint16_t host = 0, off16 = 0;
  for (const Field& f : fields) {
    host = aligned(host, f.type->host_align);  // the 16-bit side packs: no gap
    const auto size = static_cast<uint16_t>(f.type->size * f.count);
    // Row is filled by position, and its two flags are both bool, so swapping them would still
    // compile.
    rows.push_back({host, off16, size, f.back, f.type->pointer, f.name});
    host = static_cast<uint16_t>(host + size);
    off16 = static_cast<uint16_t>(off16 + size);
  }
  return rows;
}

// The ut32 index, second in each entry, does not follow the kind: kind 2 has index 0 and kind 4
// index 2.
const std::vector<Layout>& layouts() {
  // Each kind's ut32 entry and the size of its 16-bit block, as the plug-in
  // interface names them.
  static const std::vector<Layout> all = {
      layout(1, 1, 1442, "extra", kKind1),
      layout(2, 0, 1400, nullptr, kKind2),
      layout(3, 3, 432, "extra", kKind3),
      layout(4, 2, 1232, nullptr, kKind4),
  };
  return all;
}

const Row* row_named(const Layout& layout, const char* name) {
  for (const Row& r : layout.rows)
    if (std::strcmp(r.name, name) == 0) return &r;
  return nullptr;
}
