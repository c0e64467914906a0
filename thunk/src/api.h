// Linkage of the exported names: undecorated, callee-pops for functions.
#pragma once

#define XLBR_EXPORT extern "C" __attribute__((visibility("default")))
#define XLBR_API XLBR_EXPORT __attribute__((stdcall))
