// What every ThunkConnect32 call of this process was handed, in order: the
// 32-bit half, the name of the 16-bit half, the reason and the answer. A
// check reads it to see what a script was told at load and at unload, even
// after the library that made the calls is gone.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace k32 {

struct ConnectEvent {
  uint32_t data32 = 0;  // flat address of the 32-bit half
  std::string name16;   // empty when none was given
  uint32_t reason = 0;
  int result = 0;
};

std::vector<ConnectEvent> connect_events();

}  // namespace k32
