// A 16-bit caller that pushed another amount than a callback target takes is
// not followed: for every ut16 index and every wrong size, smaller and
// larger, the host procedure is not called, the 16-bit side gets 0 in DX:AX
// and nothing stays fixed. The host procedure's address always sits where
// the first argument goes, so a target that read such an image anyway would
// reach the host and show.
#include <algorithm>
#include <array>

#include "../platform/frame16.h"
#include "../platform/selectors.h"
#include "../platform/thunk_connect.h"
#include "host.h"

namespace {

int host_calls = 0;

// Caller-pops, so it may be called with any number of arguments.
__attribute__((cdecl)) uint32_t counting_proc() {
  ++host_calls;
  return 0xFEDCBA98;
}

// Each target by ut16 index, with the bytes its 16-bit caller pushes (the
// procedure's address included), written out from the callback interface
// rather than taken from the library's script.
struct Target {
  const char* name;
  uint16_t bytes;
};
constexpr Target kTargets[21] = {
    {"DeleteResource32", 10}, {"DisplayPixels32", 24},  {"CB_Event32", 8},
    {"AddResource32", 12},    {"GetResource32", 10},    {"CountResources32", 8},
    {"BufferSpace32", 4},     {"FreeBuffer32", 8},      {"UnlockBuffer32", 8},
    {"LockBuffer32", 10},     {"AllocateBuffer32", 12}, {"UnlockHandle32", 8},
    {"LockHandle32", 10},     {"SetHandleSize32", 12},  {"GetHandleSize32", 8},
    {"DisposeHandle32", 8},   {"NewHandle32", 8},       {"SpaceProc32", 8},
    {"HostProc32", 10},       {"Progress32", 12},       {"TestAbort32", 4},
};

// Larger than any image a 16-bit caller could push for one target.
constexpr uint16_t kLargest = k32::Frame16::kCapacity + 8;

class CallbackArgumentSize : public HostTest, public ::testing::WithParamInterface<unsigned> {
 protected:
  // An image of `bytes` bytes whose top four hold the host procedure; the
  // bytes below are a pattern that maps to no selector. Returns the stack
  // pointer of the image.
  const uint8_t* image(uint16_t bytes) {
    std::fill(stack_.begin(), stack_.end(), 0x5B);
    const uint32_t proc = k32::flat_of(reinterpret_cast<void*>(&counting_proc));
    uint8_t* top = stack_.data() + stack_.size();
    std::copy_n(reinterpret_cast<const uint8_t*>(&proc), std::min<uint16_t>(bytes, 4),
                top - std::min<uint16_t>(bytes, 4));
    return top - bytes;
  }
  std::array<uint8_t, kLargest> stack_{};
};

TEST_P(CallbackArgumentSize, EveryOtherSizeIsRefused) {
  const unsigned index = GetParam();
  const uint16_t right = kTargets[index].bytes;
  host_calls = 0;
  k32::Regs16 r;
  ASSERT_TRUE(xlbr16::call32_raw(index, image(right), right, r));
  ASSERT_EQ(host_calls, 1) << "the right size reaches the host procedure";
  EXPECT_EQ(k32::fixes_outstanding(), 0u);

  for (uint16_t bytes = 0; bytes <= kLargest; ++bytes) {
    if (bytes == right) continue;
    SCOPED_TRACE(::testing::Message() << bytes << " bytes instead of " << right);
    host_calls = 0;
    r = k32::Regs16{0x1111, 0x2222};
    ASSERT_TRUE(xlbr16::call32_raw(index, image(bytes), bytes, r));
    EXPECT_EQ(host_calls, 0);
    EXPECT_EQ(r.ax, 0);
    EXPECT_EQ(r.dx, 0);
    EXPECT_EQ(k32::fixes_outstanding(), 0u);
    EXPECT_EQ(k32::thunk_depth(), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, CallbackArgumentSize, ::testing::Range(0u, 21u),
                         [](const auto& row) { return std::string(kTargets[row.param].name); });

}  // namespace
