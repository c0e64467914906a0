// The 16-bit library, resource and file forwarders: which ut32 index each
// uses, the forms its arguments arrive in, and how its result is widened.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

#include "../platform/selectors.h"
#include "../platform/win32.h"
#include "host.h"
#include "scratch.h"

namespace {

// What the 16-bit side must see for one argument: a WORD/DWORD value, or a
// far pointer that maps to the given flat address.
struct Seen {
  // A value is compared as it was pushed; for a far pointer this is the flat address it must
  // resolve to.
  uint32_t value;
  bool far = false;
};

// The call is kept as a function so that the library is entered only inside the test, once the
// handler is in place. The answer lists AX first and DX second: {0x5678, 0x1234} stands for
// 0x12345678.
struct ForwarderCase {
  const char* name;
  std::function<uint32_t()> call;
  unsigned index;
  std::vector<Seen> args;
  k32::Regs16 answer;
  uint32_t expected;
};

const char kEntryName[] = "PLUGINENTRY";
const char kResName[] = "LOGO";
const char kResType[] = "BITMAP";
const char kFileName[] = "C:\\DATA\\PLUGIN.INI";
uint8_t file_record[136];

uint32_t flat(const void* p) { return k32::flat_of(p); }

constexpr uint32_t kPlainSlot = 0x24;  // first code slot of ut32_ThunkData32

// Handles carry other bits in their upper half, which must not reach the 16-bit side: 0xDEAD0042
// is seen as 0x0042. For WORD results DX is often filled too, so that a forwarder which lets it
// through gives a wrong number. Signed results are widened by their top bit, 0x8000 to 0xFFFF8000,
// and unsigned ones with zeros, 0x8001 to 0x00008001.
std::vector<ForwarderCase> forwarder_cases() {
  return {
      {"GetProcAddress16_dword_result",
       [] { return xlbr().GetProcAddress16(0xDEAD0042, kEntryName); },
       5,
       {{0x0042}, {flat(kEntryName), true}},
       {0x5678, 0x1234},
       0x12345678},
      {"FreeLibrary16_sign_extends_minus_one",
       [] { return xlbr().FreeLibrary16(0xABCD0007); },
       14,
       {{0x0007}},
       {0xFFFF, 0},
       0xFFFFFFFF},
      {"FreeLibrary16_positive",
       [] { return xlbr().FreeLibrary16(7); },
       14,
       {{0x0007}},
       {0x0001, 0xEEEE},
       1},
      {"FreeResource16_sign_extends",
       [] { return xlbr().FreeResource16(0x10009); },
       6,
       {{0x0009}},
       {0x8000, 0},
       0xFFFF8000},
      {"UnlockResource16_sign_extends",
       [] { return xlbr().UnlockResource16(0x2000A); },
       9,
       {{0x000A}},
       {0xFFFE, 0},
       0xFFFFFFFE},
      {"lclose16_zero_extends",
       [] { return xlbr().lclose16(0x50006); },
       7,
       {{0x0006}},
       {0xFFFF, 0xFFFF},
       0xFFFF},
      {"OpenFile16_zero_extends_minus_one",
       [] { return xlbr().OpenFile16(kFileName, file_record, 0x10022); },
       8,
       {{flat(kFileName), true}, {flat(file_record), true}, {0x0022}},
       {0xFFFF, 0},
       65535},
      {"LoadResource16_zero_extends",
       [] { return xlbr().LoadResource16(0x20003, 0x30004); },
       12,
       {{0x0003}, {0x0004}},
       {0x8001, 0x7777},
       0x8001},
      {"FindResource16_names_as_far_pointers",
       [] { return xlbr().FindResource16(0x10005, kResName, kResType); },
       13,
       {{0x0005}, {flat(kResName), true}, {flat(kResType), true}},
       {0xFFFF, 0},
       0xFFFF},
      {"FindResource16_integer_ids_pass_unchanged",
       [] {
         // A resource name or type below 0x10000 is an integer id in pointer form. There is no
         // string behind it to map, so the 16-bit side must get the number itself.
         return xlbr().FindResource16(5, reinterpret_cast<const char*>(7),
                                      reinterpret_cast<const char*>(2));
       },
       13,
       {{0x0005}, {7}, {2}},
       {0x0123, 0},
       0x0123},
      {"SizeofResource16_dword_result",
       [] { return xlbr().SizeofResource16(0x40001, 0x50002); },
       10,
       {{0x0001}, {0x0002}},
       {0x5678, 0x1234},
       0x12345678},
      // Values whose bytes all differ, sign bits set: a WORD cut to a byte,
      // a half of DX:AX dropped or a result widened the wrong way shows.
      {"GetProcAddress16_every_byte",
       [] { return xlbr().GetProcAddress16(0x8E5DA7C3, kEntryName); },
       5,
       {{0xA7C3}, {flat(kEntryName), true}},
       {0xB4A5, 0xF1E2},
       0xF1E2B4A5},
      {"FreeLibrary16_every_byte",
       [] { return xlbr().FreeLibrary16(0x7F6E95D4); },
       14,
       {{0x95D4}},
       {0x8C7B, 0x1234},
       0xFFFF8C7B},
      {"FreeLibrary16_sign_clear_ignores_dx",
       [] { return xlbr().FreeLibrary16(0x1A2B3C4D); },
       14,
       {{0x3C4D}},
       {0x7E6D, 0xFFFF},
       0x7E6D},
      {"FreeResource16_every_byte",
       [] { return xlbr().FreeResource16(0xC3B2A190); },
       6,
       {{0xA190}},
       {0x9F8E, 0x1234},
       0xFFFF9F8E},
      {"UnlockResource16_every_byte",
       [] { return xlbr().UnlockResource16(0x8001F2E3); },
       9,
       {{0xF2E3}},
       {0x7A6B, 0xFFFF},
       0x7A6B},
      {"lclose16_every_byte",
       [] { return xlbr().lclose16(0x9ABCDEF0); },
       7,
       {{0xDEF0}},
       {0xE1D2, 0xC3B4},
       0xE1D2},
      {"OpenFile16_every_byte",
       [] { return xlbr().OpenFile16(kFileName, file_record, 0x8765FEDC); },
       8,
       {{flat(kFileName), true}, {flat(file_record), true}, {0xFEDC}},
       {0xA9B8, 0x7766},
       0xA9B8},
      {"LoadResource16_every_byte",
       [] { return xlbr().LoadResource16(0xF0E1D2C3, 0xB4A59687); },
       12,
       {{0xD2C3}, {0x9687}},
       {0xCAFE, 0xBEEF},
       0xCAFE},
      {"FindResource16_every_byte",
       [] { return xlbr().FindResource16(0xA1B2C3D4, kResName, kResType); },
       13,
       {{0xC3D4}, {flat(kResName), true}, {flat(kResType), true}},
       {0x8F9E, 0x1111},
       0x8F9E},
      {"FindResource16_integer_ids_with_high_bytes",
       [] {
         // Both bytes of each id are set, yet the upper word is still 0, so these are ids and not
         // addresses. This catches a limit set too low or an id cut to a byte.
         return xlbr().FindResource16(0x8765, reinterpret_cast<const char*>(0xFEDC),
                                      reinterpret_cast<const char*>(0x8001));
       },
       13,
       {{0x8765}, {0xFEDC}, {0x8001}},
       {0x0102, 0},
       0x0102},
      {"SizeofResource16_every_byte",
       [] { return xlbr().SizeofResource16(0x87654321, 0xFEDCBA98); },
       10,
       {{0x4321}, {0xBA98}},
       {0xC4D5, 0xE6F7},
       0xE6F7C4D5},
  };
}

class Forwarders : public HostTest, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(Forwarders, PassTheScriptFormsAndWidenTheResult) {
  // The table is built anew on every call, so the case is copied; the handler below refers to it
  // for the rest of the test.
  const ForwarderCase c = forwarder_cases()[GetParam()];
  std::vector<uint32_t> seen;  // far pointers resolved while they are mapped
  xlbr16::set_handler([&](const xlbr16::Call& call) {
    // Bounded by both lists, so a wrong number of arguments cannot run past either. The size check
    // after the call reports it.
    for (std::size_t i = 0; i < call.args.size() && i < c.args.size(); ++i) {
      const bool mapped = c.args[i].far && c.args[i].value >= 0x10000;
      if (mapped) {
        // An upper word of zero would be a null selector, so the value could not be a mapped far
        // pointer.
        EXPECT_NE(call.args[i] >> 16, 0u) << "argument " << i << " not a 16:16 address";
      }
      // Resolving happens here, inside the call, because the forwarder may release its mapping as
      // soon as the 16-bit side returns.
      seen.push_back(mapped ? k32::MapSL(k32::FarPtr16{call.args[i]}) : call.args[i]);
    }
    return c.answer;
  });
  EXPECT_EQ(c.call(), c.expected);
  auto calls = xlbr16::calls();
  // Has to stop the test on failure, since calls[0] is read next.
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].index, c.index);
  EXPECT_EQ(calls[0].slot, kPlainSlot) << "plain entries go through the first code slot";
  // With equal counts the handler has stored one entry for each expected argument, so seen can be
  // indexed safely in the loop.
  ASSERT_EQ(calls[0].args.size(), c.args.size());
  for (std::size_t i = 0; i < c.args.size(); ++i)
    EXPECT_EQ(seen[i], c.args[i].value) << "argument " << i;
}

INSTANTIATE_TEST_SUITE_P(Table, Forwarders,
                         ::testing::Range<std::size_t>(0, forwarder_cases().size()),
                         [](const auto& row) {
                           // The parameter is only an index, so the readable test name is looked
                           // up in the table; names must be unique and fit for a test name.
                           return std::string(forwarder_cases()[row.param].name);
                         });

TEST_F(HostTest, LockResource16ConvertsTheFarResultToAFlatAddress) {
  static uint8_t resource[64];
  // Mapped by the test and held across the call, because the forwarder has to translate an address
  // in this segment after the handler has returned.
  k32::FarPtr16 held = k32::SMapLS(flat(resource));
  xlbr16::set_handler([&](const xlbr16::Call&) {
    k32::FarPtr16 p = k32::FarPtr16::make(held.selector(), 0x10);
    // A far result comes back with the offset in AX and the selector in DX.
    return k32::Regs16{p.offset(), p.selector()};
  });
  EXPECT_EQ(xlbr().LockResource16(0x70003), resource + 0x10);
  // Unmapped before the test ends, or TearDown would count the selector as left over.
  k32::SUnMapLS(held);
  ASSERT_EQ(xlbr16::calls().size(), 1u);
  EXPECT_EQ(xlbr16::calls()[0].index, 11u);
  EXPECT_EQ(xlbr16::calls()[0].slot, kPlainSlot);
  // Of 0x70003 only the low word is passed on.
  EXPECT_EQ(xlbr16::calls()[0].args, std::vector<uint32_t>{3});
}

// A result offset with both bytes set, in a segment whose selector has
// both bytes set: the whole 16:16 address counts.
TEST_F(HostTest, LockResource16KeepsBothBytesOfTheResultOffset) {
  static uint8_t resource[64];
  // Starting the segment lower makes the offset of the result large: 0xB7A0 + 0x1C = 0xB7BC. If
  // only the low byte 0xBC were kept, the flat address would be 0xB700 too low.
  constexpr uint16_t kBelow = 0xB7A0;  // the segment starts this far below the resource
  k32::FarPtr16 held = k32::SMapLS(flat(resource) - kBelow);
  // Depends on HostTest::SetUp having moved past the low selectors. With a selector below 0x100
  // the upper byte would be 0 and losing it would not show.
  ASSERT_GE(held.selector(), 0x100);
  xlbr16::set_handler([&](const xlbr16::Call&) {
    return k32::Regs16{static_cast<uint16_t>(kBelow + 0x1C), held.selector()};
  });
  EXPECT_EQ(xlbr().LockResource16(0x9D8C7B6A), resource + 0x1C);
  k32::SUnMapLS(held);
  ASSERT_EQ(xlbr16::calls().size(), 1u);
  EXPECT_EQ(xlbr16::calls()[0].args, std::vector<uint32_t>{0x7B6A});
}

// The arguments include a plain number and a real string address, so neither form may lead to a
// call. The log is checked once at the end and covers all five functions.
TEST_F(HostTest, InertFunctionsReturnZeroAndCallNothing) {
  const Xlbr& x = xlbr();
  EXPECT_EQ(x.OpenDriver16(0x12345678), 0u);
  EXPECT_EQ(x.OpenDriver16(flat("driver.drv")), 0u);
  x.CloseDriver16(0x1234);
  EXPECT_EQ(x.sendDriverMessage16(1, 2, 3, 4), 0u);
  EXPECT_EQ(x.MemManInfo16(flat(file_record)), 0u);
  x.FreeDosMemory();
  EXPECT_TRUE(xlbr16::calls().empty());
}

struct LoadCase {
  const char* name;
  uint16_t answer;
  uint32_t expected;
  uint32_t last_error;  // checked when the result is 0
};
void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

class LoadLibrary16Errors : public HostTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(LoadLibrary16Errors, MapsTheLoaderCode) {
  const LoadCase c = GetParam();
  // DX is filled with ones: the loader's answer is a WORD, and only AX may count.
  xlbr16::set_handler([&](const xlbr16::Call&) { return k32::Regs16{c.answer, 0xFFFF}; });
  // Cleared first, so that an error code from an earlier case cannot pass for this one's.
  k32::SetLastError(0);
  EXPECT_EQ(xlbr().LoadLibrary16("C:\\PLUGINS\\FILTER.8BF"), c.expected);
  if (c.expected == 0) {
    EXPECT_EQ(k32::GetLastError(), c.last_error);
  }
  ASSERT_EQ(xlbr16::calls().size(), 1u);
  EXPECT_EQ(xlbr16::calls()[0].index, 15u);
  EXPECT_EQ(xlbr16::calls()[0].slot, kPlainSlot);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LoadLibrary16Errors,
    ::testing::Values(LoadCase{"file_not_found", 2, 0, 2}, LoadCase{"out_of_memory", 0, 0, 14},
                      LoadCase{"other_code", 11, 0, 31}, LoadCase{"highest_error_code", 31, 0, 31},
                      LoadCase{"code_1", 1, 0, 31}, LoadCase{"path_not_found", 3, 0, 31},
                      LoadCase{"code_4", 4, 0, 31}, LoadCase{"instance_32", 32, 32, 0},
                      LoadCase{"instance_zero_extended", 0xFFF7, 0xFFF7, 0},
                      LoadCase{"instance_whose_low_byte_is_an_error_code", 0x0102, 0x0102, 0},
                      LoadCase{"instance_whose_low_byte_is_zero", 0x0100, 0x0100, 0}),
    [](const auto& row) { return std::string(row.param.name); });

// The path as the 16-bit loader receives it, read while it is mapped.
std::string path_seen_by_loader(const char* path) {
  // The handler refers to this local string, so after the return no forwarder may be called until
  // another handler is set.
  std::string seen;
  xlbr16::set_handler([&](const xlbr16::Call& call) {
    const uint8_t* p = at16(call.args[0]);
    seen = p ? reinterpret_cast<const char*>(p) : "<null>";
    // 0x40 is above the error codes, so the forwarder must return it unchanged as an instance,
    // whatever the path was.
    return k32::Regs16{0x40, 0};
  });
  EXPECT_EQ(xlbr().LoadLibrary16(path), 0x40u);
  return seen;
}

TEST_F(HostTest, LoadLibrary16PassesAnExistingPathInItsShortForm) {
  const std::string path = short_scratch() + "/PLUGIN.DLL";
  std::ofstream(path) << "MZ";
  EXPECT_EQ(path_seen_by_loader(path.c_str()), path);
  std::remove(path.c_str());
}

TEST_F(HostTest, LoadLibrary16KeepsAPathItCannotShorten) {
  EXPECT_EQ(path_seen_by_loader("C:\\NOWHERE\\NOPLUGIN.DLL"), "C:\\NOWHERE\\NOPLUGIN.DLL");
  // 301 characters with no such file behind them: the path must be neither cut nor replaced by an
  // empty one.
  const std::string long_path = "/" + std::string(300, 'x');
  EXPECT_EQ(path_seen_by_loader(long_path.c_str()), long_path);
}

// A plug-in folder whose full path is longer than the 16-bit loader takes,
// with an 8.3 alias (a link to the folder) configured for it, and files whose
// whole paths are just inside and just outside the loader's limit. They live
// in a short scratch folder, so every case runs however deep the build
// folder is.
struct PluginFolders {
  std::string root = short_scratch() + "/short-path";
  std::string long_dir =
      root + "/Plug-in filters kept in a folder whose name alone is longer than a 16-bit path" +
      std::string(60, '_');
  std::string short_dir = root + "/PLUGIN~1";

  PluginFolders() {
    ::mkdir(root.c_str(), 0755);
    ::mkdir(long_dir.c_str(), 0755);
    ::symlink(long_dir.c_str(), short_dir.c_str());
    std::ofstream(long_dir + "/FILTER.DLL") << "MZ";
    std::ofstream(sized(127)) << "MZ";
    std::ofstream(sized(128)) << "MZ";
  }
  // An existing file directly in root whose whole path has `length` characters.
  std::string sized(std::size_t length) const {
    if (root.size() + 2 > length) {
      ADD_FAILURE() << "the scratch folder is too deep for a path of " << length;
      return root + "/x";
    }
    return root + "/" + std::string(length - root.size() - 1, length % 2 ? 'a' : 'b');
  }
  std::string alias() const { return long_dir + "=" + short_dir; }
};

// Names a path without spelling it out, because the real paths depend on the build folder and are
// known only once the fixture exists.
enum class Where { long_folder, missing_in_short_folder, path_127, path_128 };

struct ShortPathCase {
  const char* name;
  Where path;
  bool alias;
  uint32_t expected;
  uint32_t last_error;  // checked when the result is 0
  Where seen;           // the path the 16-bit loader gets, given as its long form
  bool seen_short;      // ... converted to the short form
};
void PrintTo(const ShortPathCase& c, std::ostream* os) { *os << c.name; }

class ShortPathLoad : public HostTest, public ::testing::WithParamInterface<ShortPathCase> {
 protected:
  // The variable belongs to the whole process, so without this the alias would still be set for
  // the case that needs it absent.
  void TearDown() override {
    ::unsetenv("XLBR_SHORT_NAMES");
    HostTest::TearDown();
  }
  // The short form differs only for the long folder; the other three paths come out the same with
  // either value of in_short_form.
  std::string path(Where w, bool in_short_form) const {
    switch (w) {
      case Where::long_folder:
        return (in_short_form ? dirs.short_dir : dirs.long_dir) + "/FILTER.DLL";
      case Where::missing_in_short_folder: return dirs.short_dir + "/NOFILTER.DLL";
      case Where::path_127: return dirs.sized(127);
      case Where::path_128: return dirs.sized(128);
    }
    return {};
  }
  PluginFolders dirs;
};

TEST_P(ShortPathLoad, TheLoaderGetsTheShortFormOfThePath) {
  const ShortPathCase c = GetParam();
  ASSERT_GT(dirs.long_dir.size() + 11, 127u) << "the long folder must not fit a 16-bit path";
  ASSERT_LT(dirs.short_dir.size() + 16, 128u) << "the alias must fit a 16-bit path";
  if (c.alias)
    ::setenv("XLBR_SHORT_NAMES", ("/no/such/folder=/NOSUCH~1;" + dirs.alias()).c_str(), 1);
  std::string seen;
  xlbr16::set_handler([&](const xlbr16::Call& call) {
    const uint8_t* p = at16(call.args[0]);
    seen = p ? reinterpret_cast<const char*>(p) : "<null>";
    return xlbr16::load_library16(call);
  });
  k32::SetLastError(0);
  EXPECT_EQ(xlbr().LoadLibrary16(path(c.path, false).c_str()), c.expected);
  if (c.expected == 0) {
    EXPECT_EQ(k32::GetLastError(), c.last_error);
  }
  EXPECT_EQ(seen, path(c.seen, c.seen_short));
}

// The long folder loads or fails with 31 depending only on the alias. A missing file keeps its own
// error, 2, and is not reported as a path that is too long. The pair of 127 and 128 characters
// fixes the limit to the exact character; the alias is set for both but does not cover files
// directly in root.
INSTANTIATE_TEST_SUITE_P(
    Table, ShortPathLoad,
    ::testing::Values(ShortPathCase{"long_folder_through_its_alias", Where::long_folder, true,
                                    xlbr16::kLoadedInstance, 0, Where::long_folder, true},
                      ShortPathCase{"long_folder_without_alias_refused", Where::long_folder, false,
                                    0, 31, Where::long_folder, false},
                      ShortPathCase{"missing_file_passed_as_given", Where::missing_in_short_folder,
                                    true, 0, 2, Where::missing_in_short_folder, false},
                      ShortPathCase{"longest_16bit_path_loads", Where::path_127, true,
                                    xlbr16::kLoadedInstance, 0, Where::path_127, false},
                      ShortPathCase{"one_character_more_refused", Where::path_128, true, 0, 31,
                                    Where::path_128, false}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
