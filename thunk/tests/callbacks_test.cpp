// The 21 callback targets, called as the 16-bit side calls them: arguments
// reach the host procedure in order and in 32-bit slots, far pointers flat
// and fixed while the host procedure runs, and the result comes back in 16
// or 32 bits.
#include "../platform/selectors.h"
#include "../platform/thunk_connect.h"
#include "host.h"

namespace {

// Written by note() on the host side and read by the tests after the call returns. The vector
// holds the arguments of the latest host call only, because each call replaces its contents.
std::vector<uint32_t> received;
int host_calls = 0;
// Sampled inside the host procedure, since the thunk depth is expected to be back at 0 once the
// call has returned.
int depth_in_host = 0;
std::size_t fixes_in_host = 0;
// The halves differ and both have their top bit set, so AX must be 0xCDEF and DX 0x89AB. A
// swapped, dropped or sign-extended half gives another number.
constexpr uint32_t kAnswer = 0x89ABCDEF;

// Every host procedure calls this first, so the depth and the fix count are taken while the thunk
// is still waiting for the host's result.
void note(std::initializer_list<uint32_t> args) {
  ++host_calls;
  depth_in_host = k32::thunk_depth();
  fixes_in_host = k32::fixes_outstanding();
  received.assign(args);
}

// Under cdecl the caller removes the arguments, so each procedure must declare as many 32-bit
// slots as the callback passes. That is why there is one for each argument count used in the
// table.
__attribute__((cdecl)) uint32_t proc0() {
  note({});
  return kAnswer;
}
__attribute__((cdecl)) uint32_t proc1(uint32_t a) {
  note({a});
  return kAnswer;
}
__attribute__((cdecl)) uint32_t proc2(uint32_t a, uint32_t b) {
  note({a, b});
  return kAnswer;
}
__attribute__((cdecl)) uint32_t proc5(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t e) {
  note({a, b, c, d, e});
  return kAnswer;
}

// The table has forwarding cases with 0, 1, 2 and 5 arguments. A new case with three or four would
// get proc5, which reads five slots, so add a procedure and a case label for it first.
uint32_t proc_for(std::size_t argc) {
  switch (argc) {
    case 0: return k32::flat_of(reinterpret_cast<void*>(&proc0));
    case 1: return k32::flat_of(reinterpret_cast<void*>(&proc1));
    case 2: return k32::flat_of(reinterpret_cast<void*>(&proc2));
    default: return k32::flat_of(reinterpret_cast<void*>(&proc5));
  }
}

// Whole 64 KiB segments, so far pointers may carry any offset.
uint8_t buffer_a[0x10000], buffer_b[0x10000];

// An argument as the 16-bit side pushes it and as the host must receive it.
enum class Form { value, far_a, far_b };
// For the far forms the received field is left at 0 and not read; the test works out the flat
// address from the buffer.
struct Arg {
  Form form;
  uint32_t pushed;    // the value (WORD, BYTE, DWORD), or the offset within the buffer
  uint32_t received;  // for values; far pointers arrive as buffer + offset
};

// The index is the callback's position in the routine table, and args leaves out the host
// procedure's address, which the test pushes ahead of them.
struct CallbackCase {
  const char* name;
  unsigned index;
  std::vector<Arg> args;
  bool result32;
  bool forwards = true;  // SpaceProc32 calls the host without arguments
};

// The two numbers differ where the callback takes less than a DWORD: v(0x1234BEEF, 0xBEEF) is a
// WORD with other bits above it, which must arrive zero-extended as 0x0000BEEF.
Arg v(uint32_t pushed, uint32_t arrives) { return {Form::value, pushed, arrives}; }
Arg fa(uint16_t off) { return {Form::far_a, off, 0}; }
Arg fb(uint16_t off) { return {Form::far_b, off, 0}; }

// Built on the first call and kept, so references into it stay valid. The names become test names,
// so they must be unique and use only letters, digits and underscores.
const std::vector<CallbackCase>& cases() {
  static const std::vector<CallbackCase> all = {
      {"DeleteResource32", 0, {v(0xD0D0D0D0, 0xD0D0D0D0), v(0x1234BEEF, 0xBEEF)}, false},
      {"DisplayPixels32",
       1,
       {fa(0), fb(8), v(0x11111111, 0x11111111), v(0x22222222, 0x22222222), v(3, 3)},
       false},
      {"CB_Event32", 2, {fa(0x10)}, false},
      {"AddResource32", 3, {v(0x52455321, 0x52455321), fb(2)}, false},
      {"GetResource32", 4, {v(0x42494D50, 0x42494D50), v(0xFFFF, 0xFFFF)}, true},
      {"CountResources32", 5, {v(0x7FFFFFFF, 0x7FFFFFFF)}, false},
      {"BufferSpace32", 6, {}, true},
      {"FreeBuffer32", 7, {v(0xB0FF0001, 0xB0FF0001)}, false},
      {"UnlockBuffer32", 8, {v(0xB0FF0002, 0xB0FF0002)}, false},
      {"LockBuffer32", 9, {v(0xB0FF0003, 0xB0FF0003), v(0x01A5, 0x01A5)}, true},
      {"AllocateBuffer32", 10, {v(640, 640), fa(4)}, false},
      {"UnlockHandle32", 11, {fa(0)}, false},
      {"LockHandle32", 12, {fb(0), v(1, 1)}, true},
      {"SetHandleSize32", 13, {fa(0x20), v(0x00010000, 0x00010000)}, false},
      {"GetHandleSize32", 14, {fb(0)}, true},
      {"DisposeHandle32", 15, {fa(0)}, false},
      {"NewHandle32", 16, {v(4096, 4096)}, true},
      {"SpaceProc32_outside_kind1", 17, {fa(0)}, true, false},
      {"HostProc32", 18, {v(0xABCD0007, 0x0007), fb(0x30)}, false},
      {"Progress32", 19, {v(50, 50), v(100, 100)}, false},
      {"TestAbort32", 20, {}, false},
      // Values whose bytes all differ, sign bits set, and offsets with both
      // bytes set: a WORD cut to a byte, a value sign-extended or an offset
      // losing its high byte shows.
      {"DeleteResource32_every_byte", 0, {v(0x8A9BACBD, 0x8A9BACBD), v(0xF1E2D3C4, 0xD3C4)}, false},
      {"DisplayPixels32_every_byte",
       1,
       {fa(0xC3A5), fb(0x9E81), v(0x8192A3B4, 0x8192A3B4), v(0xFEDCBA98, 0xFEDCBA98),
        v(0x80706050, 0x80706050)},
       false},
      {"CB_Event32_every_byte", 2, {fa(0xE1C2)}, false},
      {"AddResource32_every_byte", 3, {v(0xC5D6E7F8, 0xC5D6E7F8), fb(0xA1B2)}, false},
      {"GetResource32_every_byte", 4, {v(0x9ABCDEF0, 0x9ABCDEF0), v(0x76548FED, 0x8FED)}, true},
      {"CountResources32_every_byte", 5, {v(0x80FF7F01, 0x80FF7F01)}, false},
      {"FreeBuffer32_every_byte", 7, {v(0xFEDCBA98, 0xFEDCBA98)}, false},
      {"UnlockBuffer32_every_byte", 8, {v(0x8899AABB, 0x8899AABB)}, false},
      {"LockBuffer32_byte_with_sign_bit",
       9,
       {v(0xC0D0E0F0, 0xC0D0E0F0), v(0xABCD00E2, 0xE2)},
       true},
      {"AllocateBuffer32_every_byte", 10, {v(0x8421FEDC, 0x8421FEDC), fa(0xB4C5)}, false},
      {"UnlockHandle32_every_byte", 11, {fb(0xD6E7)}, false},
      {"LockHandle32_byte_with_sign_bit", 12, {fa(0x9A8B), v(0x5A5A00F7, 0xF7)}, true},
      {"SetHandleSize32_every_byte", 13, {fb(0x8C9D), v(0xF0E1D2C3, 0xF0E1D2C3)}, false},
      {"GetHandleSize32_every_byte", 14, {fa(0xFEDC)}, true},
      {"DisposeHandle32_every_byte", 15, {fb(0xAB98)}, false},
      {"NewHandle32_every_byte", 16, {v(0x87654321, 0x87654321)}, true},
      {"SpaceProc32_outside_kind1_every_byte", 17, {fa(0xCDEF)}, true, false},
      {"HostProc32_every_byte", 18, {v(0x4321F9E8, 0xF9E8), fb(0xC7B6)}, false},
      {"Progress32_every_byte", 19, {v(0x80000001, 0x80000001), v(0xFFFFFFFE, 0xFFFFFFFE)}, false},
  };
  return all;
}

class Callbacks : public HostTest, public ::testing::WithParamInterface<std::size_t> {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    received.clear();
    host_calls = 0;
    sel_a_ = k32::SMapLS(k32::flat_of(buffer_a));
    sel_b_ = k32::SMapLS(k32::flat_of(buffer_b));
    selectors_mapped_ = k32::selectors_in_use();
  }
  void TearDown() override {
    k32::SUnMapLS(sel_a_);
    k32::SUnMapLS(sel_b_);
    HostTest::TearDown();
  }
  k32::FarPtr16 sel_a_, sel_b_;
  std::size_t selectors_mapped_ = 0;
};

TEST_P(Callbacks, ForwardArgumentsInOrderAndAnswerInTheirWidth) {
  const CallbackCase& c = cases()[GetParam()];
  std::vector<uint32_t> pushed{proc_for(c.forwards ? c.args.size() : 0)};
  std::vector<uint32_t> expected;
  std::size_t far_args = 0;
  for (const Arg& a : c.args) {
    if (a.form != Form::value) ++far_args;
    switch (a.form) {
      case Form::value:
        pushed.push_back(a.pushed);
        expected.push_back(a.received);
        break;
      case Form::far_a:
        pushed.push_back(
            k32::FarPtr16::make(sel_a_.selector(), static_cast<uint16_t>(a.pushed)).raw);
        expected.push_back(k32::flat_of(buffer_a) + a.pushed);
        break;
      case Form::far_b:
        pushed.push_back(
            k32::FarPtr16::make(sel_b_.selector(), static_cast<uint16_t>(a.pushed)).raw);
        expected.push_back(k32::flat_of(buffer_b) + a.pushed);
        break;
    }
  }
  if (!c.forwards) expected.clear();
  k32::Regs16 r;
  ASSERT_TRUE(xlbr16::call32(c.index, pushed, r));
  // Right after the return, while the test's own selectors are still mapped
  // (releasing a selector drops its fixes with it): nothing stays fixed, and
  // both selectors still map their buffers.
  EXPECT_EQ(k32::fixes_outstanding(), 0u) << "a far pointer stayed fixed after the callback";
  EXPECT_EQ(k32::MapSL(sel_a_), k32::flat_of(buffer_a));
  EXPECT_EQ(k32::MapSL(sel_b_), k32::flat_of(buffer_b));
  EXPECT_EQ(k32::selectors_in_use(), selectors_mapped_);
  EXPECT_EQ(host_calls, 1);
  EXPECT_EQ(received, expected);
  EXPECT_EQ(depth_in_host, 1) << "host called outside the 16-to-32 bracket";
  EXPECT_EQ(fixes_in_host, far_args) << "far pointers not fixed while the host procedure runs";
  EXPECT_EQ(k32::thunk_depth(), 0);
  EXPECT_EQ(r.ax, 0xCDEF);
  EXPECT_EQ(r.dx, c.result32 ? 0x89AB : 0);
}

INSTANTIATE_TEST_SUITE_P(Table, Callbacks, ::testing::Range<std::size_t>(0, cases().size()),
                         [](const auto& row) { return std::string(cases()[row.param].name); });

TEST_F(HostTest, CallbackWithANullProcedureAnswersZero) {
  // Both registers start at 1, so the zeros checked below must have been written by the call.
  k32::Regs16 r{1, 1};
  ASSERT_TRUE(xlbr16::call32(19, {0, 50, 100}, r));
  EXPECT_EQ(r.ax, 0);
  EXPECT_EQ(r.dx, 0);
}

TEST_F(HostTest, CallbackWithAWrongArgumentSizeIsNotForwarded) {
  // HostTest does not reset this counter; only the Callbacks fixture does.
  host_calls = 0;
  k32::Frame16 frame;  // Progress32 takes 12 bytes; push only 8
  frame.push_dword(proc_for(2));
  frame.push_dword(50);
  k32::Regs16 r{1, 1};
  // The raw call passes the frame with its real size, here 4 bytes of procedure address and 4 of
  // argument, so the callee can see that it is not the 12 it takes.
  ASSERT_TRUE(xlbr16::call32_raw(19, frame.sp(), frame.size(), r));
  EXPECT_EQ(host_calls, 0);
  EXPECT_EQ(r.ax, 0);
}

}  // namespace
