// One plug-in call of a given kind, played through the companion stand-in:
// the host block is filled with a pattern (pointer fields pointing at small
// target buffers), the plug-in records the 16-bit block it is handed, fills
// all of it with a second pattern, re-points the pointer fields (16:16
// addresses whose selector and offset both have their high byte set), and answers
// through data and result. The expected host block follows from the layout.
#pragma once

#include <array>
#include <functional>
#include <vector>

#include "../companion/companion.h"
#include "block_layouts.h"

struct PluginScenario {
  explicit PluginScenario(unsigned kind);
  ~PluginScenario();

  // Host pattern and plug-in pattern never agree on a byte.
  static uint8_t host_byte(std::size_t i) {
    return static_cast<uint8_t>(0x80 | ((i * 37 + 11) & 0x7F));
  }
  static uint8_t plugin_byte(std::size_t i) { return static_cast<uint8_t>((i * 53 + 7) & 0x7F); }

  // Makes the call and records what the plug-in saw.
  void run(uint32_t selector, uint32_t kind_arg);

  // The host block after a call whose plug-in did the default changes.
  std::vector<uint8_t> expected_host() const;
  // The 16-bit block the plug-in must have been handed, pointer fields left
  // out (they are checked as resolved addresses).
  std::vector<uint8_t> expected_16() const;
  std::vector<const Row*> pointer_rows() const;
  // Extra value the library reads through the kind's extra-argument field.
  uint32_t target_value(std::size_t k) const { return 0xA1B2C3D0u + static_cast<uint32_t>(k); }
  // The plug-in's new pointers are 16:16 addresses with this offset (+4).
  static constexpr uint16_t kNewOffset = 0xC3A0;

  const Layout& layout;
  std::vector<uint8_t> host;  // host_size plus a margin that must stay as it is
  std::vector<uint8_t> before;
  std::array<std::array<uint8_t, 16>, 8> targets{};      // the host's pointer fields point here
  std::array<std::array<uint8_t, 16>, 8> new_targets{};  // the plug-in re-points them here (+4)
  uint32_t data = 0x11112222;
  uint16_t result = 0x3333;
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
