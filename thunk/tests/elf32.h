// Reads the exported symbols of a 32-bit ELF shared library from its file,
// with the initial bytes of data symbols, without loading it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ElfSymbol {
  std::string name;
  uint32_t value = 0;
  uint32_t size = 0;
  bool function = false;
  std::vector<uint8_t> bytes;  // the initial content, for data symbols
};

// The defined global symbols of the dynamic symbol table; empty when the
// file cannot be read as ELF32.
std::vector<ElfSymbol> read_exports(const std::string& path);
