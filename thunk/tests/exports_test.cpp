// The export list and the thunk data blocks, read from the library file, and
// what the connection at load time wrote into them.
#include <algorithm>
#include <cstring>

#include "../platform/thunk_format.h"
#include "elf32.h"
#include "host.h"

// Only the checksums are read here, as the values expected in the library's own blocks of the same
// scripts.
extern "C" k32::ThunkData16 ut32_ThunkData16;  // the companion's halves
extern "C" k32::ThunkData16 ut16_ThunkData16;

namespace {

// Byte (ASCII) order, as the exports are numbered 1 to 40.
const std::vector<std::string> kExports = {
    "AddResource32",   "AllocateBuffer32",    "BufferSpace32",    "CB_Event32",
    "CloseDriver16",   "CountResources32",    "DeleteResource32", "DisplayPixels32",
    "DisposeHandle32", "FindResource16",      "FreeBuffer32",     "FreeDosMemory",
    "FreeLibrary16",   "FreeResource16",      "GetHandleSize32",  "GetProcAddress16",
    "GetResource32",   "HostProc32",          "LoadLibrary16",    "LoadResource16",
    "LockBuffer32",    "LockHandle32",        "LockResource16",   "MemManInfo16",
    "NewHandle32",     "OpenDriver16",        "OpenFile16",       "Progress32",
    "SetHandleSize32", "SizeofResource16",    "SpaceProc32",      "TestAbort32",
    "UnlockBuffer32",  "UnlockHandle32",      "UnlockResource16", "XlbrCall16BitPlugin",
    "lclose16",        "sendDriverMessage16", "ut16_ThunkData32", "ut32_ThunkData32",
};

// Lowest byte first: 0x44 becomes 44 00 00 00.
std::vector<uint8_t> le32(uint32_t v) {
  return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
}

// Overwrites in place and never grows the block, so off plus the length must stay within it.
void put(std::vector<uint8_t>& b, std::size_t off, const std::vector<uint8_t>& bytes) {
  std::copy(bytes.begin(), bytes.end(), b.begin() + off);
}

// The closing zero is left out, so a four-letter tag fills exactly four bytes.
std::vector<uint8_t> text(const char* s) { return std::vector<uint8_t>(s, s + std::strlen(s)); }

// The file image of ut32_ThunkData32 for a given script checksum.
std::vector<uint8_t> golden_ut32(uint32_t checksum) {
  // The 100 bytes are a header of 0x24 and two code slots of 0x20 each: 0x24 + 0x20 = 0x44 and
  // 0x44 + 0x20 = 0x64, which is 100.
  std::vector<uint8_t> b(100, 0);
  put(b, 0x00, text("LS01"));
  put(b, 0x04, le32(checksum));
  put(b, 0x0C, text("LB01"));
  // This field and the next hold the offsets of the two slots, counted from the start of the
  // block.
  put(b, 0x1C, le32(0x24));
  put(b, 0x20, le32(0x44));
  // In the file both slots hold only this filler; the connection test expects it to be gone after
  // loading.
  std::fill(b.begin() + 0x24, b.end(), 0xCC);
  return b;
}

// Bytes not set here stay zero, among them everything from 0x24 to the end, which the connection
// test expects to be filled in after loading.
std::vector<uint8_t> golden_ut16(uint32_t checksum) {
  std::vector<uint8_t> b(64, 0);
  put(b, 0x00, text("SL01"));
  put(b, 0x04, le32(checksum));
  put(b, 0x10, text("LB01"));
  put(b, 0x20, {0xAC, 0xFF, 0xFF, 0xFF});  // -84
  return b;
}

// The pointer leads into syms, so it holds only as long as that vector lives unchanged. An unknown
// name gives null.
const ElfSymbol* find(const std::vector<ElfSymbol>& syms, const std::string& name) {
  auto it =
      std::find_if(syms.begin(), syms.end(), [&](const ElfSymbol& s) { return s.name == name; });
  return it == syms.end() ? nullptr : &*it;
}

TEST(LibraryFile, ExportsExactlyTheFortyNamesUndecorated) {
  auto syms = read_exports(XLBR9532_PATH);
  std::vector<std::string> names;
  for (const auto& s : syms) names.push_back(s.name);
  // Comparing strings by bytes puts capitals before small letters, which is why lclose16 follows
  // XlbrCall16BitPlugin in the expected list.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, kExports);
  // Searching backwards from position 0 can match only at the start, so this asks whether the name
  // begins with "ut". Those two are data; the other names must be functions.
  for (const auto& s : syms) EXPECT_EQ(s.function, s.name.rfind("ut", 0) != 0) << s.name;
}

TEST(LibraryFile, DataBlocksHoldTheirInitialLayout) {
  auto syms = read_exports(XLBR9532_PATH);
  const ElfSymbol* ut32 = find(syms, "ut32_ThunkData32");
  const ElfSymbol* ut16 = find(syms, "ut16_ThunkData32");
  // Both pointers are used below, so a missing block has to end the test here.
  ASSERT_TRUE(ut32 && ut16);
  EXPECT_EQ(ut32->size, 100u);
  EXPECT_EQ(ut16->size, 64u);
  // The checksums must be the ones the companion built from the same scripts.
  EXPECT_EQ(ut32->bytes, golden_ut32(ut32_ThunkData16.checksum));
  EXPECT_EQ(ut16->bytes, golden_ut16(ut16_ThunkData16.checksum));
}

class Connection : public HostTest {};

TEST_F(Connection, LoadingBindsBothScriptsAndKeepsTheHeaders) {
  const uint8_t* d32 = xlbr().ut32_ThunkData32;
  auto golden = golden_ut32(ut32_ThunkData16.checksum);
  // Only the 0x24 bytes ahead of the slots can be compared with the file image, since binding
  // writes into the slots.
  EXPECT_TRUE(std::equal(golden.begin(), golden.begin() + 0x24, d32)) << "ut32 header changed";
  // Both code slots now hold the platform's record instead of 0xCC.
  EXPECT_NE(d32[0x24], 0xCC);
  EXPECT_NE(d32[0x44], 0xCC);
  // Each slot is 0x20 bytes, so the first one ends where the second begins.
  EXPECT_FALSE(std::equal(d32 + 0x24, d32 + 0x44, d32 + 0x44))
      << "the two slots hold the same record";

  const uint8_t* d16 = xlbr().ut16_ThunkData32;
  auto golden16 = golden_ut16(ut16_ThunkData16.checksum);
  EXPECT_TRUE(std::equal(golden16.begin(), golden16.begin() + 0x24, d16)) << "ut16 header changed";
  // These 28 bytes are zero in the file, so a single nonzero byte shows that binding wrote here.
  EXPECT_TRUE(std::any_of(d16 + 0x24, d16 + 64, [](uint8_t b) { return b != 0; }));
}

TEST_F(Connection, Ut16RoutineTableLiesRightBeforeTheNameText) {
  const auto* table = static_cast<const uint8_t*>(xlbr16::bound_routines32());
  ASSERT_NE(table, nullptr);
  // The table has 21 entries of 4 bytes, 84 in all, and the text must start at the very next byte.
  EXPECT_STREQ(reinterpret_cast<const char*>(table + 84), "ut16_ThunkData16");
  std::vector<uint32_t> entries(21);
  std::memcpy(entries.data(), table, 84);
  EXPECT_EQ(std::count(entries.begin(), entries.end(), 0u), 0);
  std::sort(entries.begin(), entries.end());
  // After sorting, equal addresses are neighbours, so unique() returns the end only if all 21
  // differ.
  EXPECT_EQ(std::unique(entries.begin(), entries.end()), entries.end())
      << "two indexes share a routine";
}

}  // namespace
