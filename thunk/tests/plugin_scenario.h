// One plug-in call of a given kind, played through the companion stand-in:
// the host block is filled with a pattern (pointer fields pointing at small
// target buffers), the plug-in records the 16-bit block it is handed, fills
// all of it with a second pattern, re-points the pointer fields (16:16
// addresses whose selector and offset both have their high byte set), and answers
// through data and result. The expected host block follows from the layout.
//
// Every host value the library may write sits between guards: data and
// result are the middle cells of small arrays, and the bytes around the
// value of each pointer target (and around each place a pointer is moved to)
// hold a guard pattern, so a write that is too wide or lands beside its
// place shows in neighbours_intact().
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <vector>

#include "../companion/companion.h"
#include "block_layouts.h"

// An address inside `region` (at least three 64 KiB long) that differs from
// `old` in both halves: another 64 KiB region, another offset. Places for
// different `slot`s are 0x40 bytes apart.
uint32_t far_place(const std::vector<uint8_t>& region, uint32_t old, uint32_t slot);

struct PluginScenario {
  explicit PluginScenario(unsigned kind);
  ~PluginScenario();
  PluginScenario(const PluginScenario&) = delete;
  PluginScenario& operator=(const PluginScenario&) = delete;

  // Host pattern and plug-in pattern never agree on a byte.
  static uint8_t host_byte(std::size_t i) {
    return static_cast<uint8_t>(0x80 | ((i * 37 + 11) & 0x7F));
  }
  static uint8_t plugin_byte(std::size_t i) { return static_cast<uint8_t>((i * 53 + 7) & 0x7F); }

  // What the plug-in does with the block it is handed.
  enum class Plugin {
    rewrites,      // every byte rewritten, pointer fields re-pointed as `repoint` says
    leaves_alone,  // nothing written: not the block, not data, not result
  };
  // Where a rewriting plug-in re-points the pointer fields.
  enum class Repoint {
    near,  // the first to null, the others to new_targets (+4), near the old targets
    far,   // every one into another 64 KiB region, both halves of the address new
    null,  // every one to null
  };

  // Installs play() as the companion's handler and makes the call.
  void run(uint32_t selector, uint32_t kind_arg);
  // Makes the call only (the handler is the caller's business).
  void make_call(uint32_t selector, uint32_t kind_arg);
  // The plug-in: records what it was handed and acts on it.
  k32::Regs16 play(const xlbr16::Call& c);

  // The host block after a call whose plug-in did what `plugin` says.
  std::vector<uint8_t> expected_host() const;
  // The 16-bit block the plug-in must have been handed, pointer fields left
  // out (they are checked as resolved addresses).
  std::vector<uint8_t> expected_16() const;
  std::vector<const Row*> pointer_rows() const;
  // Extra value the library reads through the kind's extra-argument field.
  uint32_t target_value(std::size_t k) const { return 0xA1B2C3D0u + static_cast<uint32_t>(k); }
  // The flat address pointer field k comes back as from a rewriting plug-in
  // (0 for null).
  uint32_t new_flat(std::size_t k) const;
  // The plug-in's new pointers are 16:16 addresses with this offset (+4).
  static constexpr uint16_t kNewOffset = 0xC3A0;

  // The place in far_region that pointer field k moves to with Repoint::far.
  uint32_t new_flat_far(std::size_t k) const;

  // The guards beside data, result and every pointer target are as set.
  ::testing::AssertionResult neighbours_intact() const;

  static constexpr uint8_t kGuardByte = 0x6B;
  static constexpr uint32_t kDataGuard[2] = {0x11112221, 0x11112223};  // look-alikes
  static constexpr uint16_t kResultGuard[2] = {0x3332, 0x3334};

  const Layout& layout;
  Plugin plugin = Plugin::rewrites;
  Repoint repoint = Repoint::near;
  std::vector<uint8_t> host;  // host_size plus a margin that must stay as it is
  std::vector<uint8_t> before;
  // The host's pointer fields point at byte 0 of these; bytes 4.. are guards.
  std::array<std::array<uint8_t, 16>, 8> targets{};
  // Near re-pointing goes to byte 4 of these; bytes 0..3 and 8.. are guards.
  std::array<std::array<uint8_t, 16>, 8> new_targets{};
  // Far re-pointing goes into this, three 64 KiB regions of guard bytes.
  std::vector<uint8_t> far_region;
  std::array<uint32_t, 3> data_cells{kDataGuard[0], 0x11112222, kDataGuard[1]};
  std::array<uint16_t, 3> result_cells{kResultGuard[0], 0x3333, kResultGuard[1]};
  uint32_t& data = data_cells[1];
  uint16_t& result = result_cells[1];
  uint32_t entry = 0x2A170010;

  // Runs inside the plug-in after the default changes.
  std::function<void(uint8_t* block16, const xlbr16::Call&)> plugin_hook;

  bool called = false;
  xlbr16::Call call;
  std::vector<uint8_t> seen16;          // the 16-bit block, pointer fields raw
  std::vector<uint32_t> seen_pointers;  // pointer fields resolved during the call
  uint32_t seen_data = 0, seen_result = 0, seen_extra_far = 0;
  std::vector<k32::FarPtr16> plugin_selectors;
};
