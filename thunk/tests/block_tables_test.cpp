// The library's block tables against the layouts worked out from the
// fields of each block (block_layouts.h), row by row, and the placement
// rules themselves on a small structure.
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "../src/block_tables.h"
#include "block_layouts.h"

// A layout as GoogleTest names it in a failure (found by argument lookup).
void PrintTo(const Layout& l, std::ostream* os) { *os << "kind " << l.kind; }

namespace {

std::string describe(uint16_t host, uint16_t off16, uint16_t size, bool back, bool ptr) {
  char text[80];
  std::snprintf(text, sizeof text, "host 0x%03X, 16-bit 0x%03X, %u bytes%s%s", host, off16, size,
                back ? ", copied back" : "", ptr ? ", pointer" : "");
  return text;
}

TEST(PlaceFields, HostAlignsEachFieldAndThe16BitSidePacks) {
  const Field fields[] = {
      {"byte", &kByte, 1, false},     {"dword", &kDword, 1, true}, {"word", &kWord, 1, false},
      {"pair", &kWordPair, 1, false}, {"bytes", &kByte, 3, true},  {"pointer", &kPointer, 1, false},
      {"words", &kWord, 2, false},
  };
  const std::vector<Row> rows = place_fields(fields);
  // host: 0 byte, 4 dword (after 3 bytes of padding), 8 word, 10 pair
  // (aligned to 2), 14 bytes, 20 pointer (aligned to 4), 24 words.
  const std::vector<std::pair<uint16_t, uint16_t>> want = {{0, 0},   {4, 1},   {8, 5},  {10, 7},
                                                           {14, 11}, {20, 14}, {24, 18}};
  ASSERT_EQ(rows.size(), want.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].host, want[i].first) << rows[i].name;
    EXPECT_EQ(rows[i].off16, want[i].second) << rows[i].name;
  }
  EXPECT_EQ(rows[4].size, 3);
  EXPECT_TRUE(rows[4].back);
  EXPECT_TRUE(rows[5].ptr);
  EXPECT_EQ(rows[6].size, 4);
}

class BlockTables : public ::testing::TestWithParam<Layout> {};

TEST_P(BlockTables, AreTheLayoutOfTheFields) {
  const Layout& want = GetParam();
  const xlbr::BlockKind* kind = xlbr::block_kind(want.kind);
  ASSERT_NE(kind, nullptr);
  EXPECT_EQ(kind->ut32_index, want.ut32_index);
  EXPECT_EQ(kind->size16, want.size16);
  ASSERT_EQ(kind->rows.size(), want.rows.size());
  std::vector<uint16_t> pointers;
  for (std::size_t i = 0; i < want.rows.size(); ++i) {
    const Row& w = want.rows[i];
    const xlbr::BlockRow& got = kind->rows[i];
    const bool same = got.host == w.host && got.off16 == w.off16 && got.size == w.size &&
                      got.copied_back == w.back && got.pointer == w.ptr;
    EXPECT_TRUE(same) << "row " << i << ", field " << w.name << ": the fields give "
                      << describe(w.host, w.off16, w.size, w.back, w.ptr) << "; the table has "
                      << describe(got.host, got.off16, got.size, got.copied_back, got.pointer);
    if (w.ptr) pointers.push_back(w.off16);
  }
  EXPECT_EQ(std::vector<uint16_t>(kind->pointer_offsets.begin(), kind->pointer_offsets.end()),
            pointers);
  // The fields fit the 16-bit block, whose tail stays zero.
  EXPECT_LE(want.rows.back().off16 + want.rows.back().size, want.size16);

  const Row* extra = want.extra ? row_named(want, want.extra) : nullptr;
  switch (want.kind) {
    case 1:  // P read from the host block
      ASSERT_NE(extra, nullptr);
      EXPECT_EQ(kind->extra, xlbr::Extra::far_from_host);
      EXPECT_EQ(kind->extra_offset, extra->host);
      break;
    case 3:  // P read from the 16-bit block
      ASSERT_NE(extra, nullptr);
      EXPECT_EQ(kind->extra, xlbr::Extra::word_from_16);
      EXPECT_EQ(kind->extra_offset, extra->off16);
      break;
    default: EXPECT_EQ(kind->extra, xlbr::Extra::none);
  }
}

// The smallest host block of each kind, as the plug-in interface states it:
// the fields must end exactly there.
TEST_P(BlockTables, EndWhereTheInterfaceSaysTheHostBlockEnds) {
  const Layout& l = GetParam();
  const uint16_t stated[] = {0, 0x4C5, 0x494, 0x0D4, 0x3E4};
  EXPECT_EQ(l.host_size, stated[l.kind]);
}

INSTANTIATE_TEST_SUITE_P(Kinds, BlockTables, ::testing::ValuesIn(layouts()),
                         [](const auto& row) { return "kind" + std::to_string(row.param.kind); });

TEST(BlockTables, OnlyKinds1To4HaveALayout) {
  EXPECT_EQ(xlbr::block_kind(0), nullptr);
  EXPECT_EQ(xlbr::block_kind(5), nullptr);
  EXPECT_EQ(xlbr::block_kind(0x101), nullptr);
}

}  // namespace
