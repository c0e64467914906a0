// The process-wide state of the kind-1 plug-in call, shared with SpaceProc32.
#pragma once

#include <cstdint>

namespace xlbr {

// The host block of the kind-1 call under way, or null. Kind-1 calls must
// not overlap (neither on two threads nor nested from a host callback).
uint8_t* current_kind1_block();

// Copies the copied-back rows of the kind-1 table from a block in 16-bit
// layout into the current host block, pointer fields converted to flat
// addresses. Does nothing outside a kind-1 call.
void copy_back_kind1_rows(const uint8_t* block16);

}  // namespace xlbr
