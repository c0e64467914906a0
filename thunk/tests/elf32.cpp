/*
 * Turns an ELF32 file into a list of its exported functions and data objects. The whole file is
 * read into memory, its header is checked and its section headers are copied; then each dynamic
 * symbol table is walked, with names taken from the string table linked to it. For a data object,
 * the address is traced back through the sections to the bytes stored in the file. Nothing is
 * loaded or relocated, so those bytes are the ones from before any code has run. A bad header or
 * section table gives an empty list, while a symbol that runs past the end of the file only ends
 * the walk of its table.
 */
#include "elf32.h"

#include <elf.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace {

// Copying with memcpy lets the offset be unaligned. When the object would pass the end of the
// file, the result is false and out keeps its old value.
template <class T>
bool read_at(const std::vector<char>& file, std::size_t off, T& out) {
  if (off + sizeof(T) > file.size()) return false;
  std::memcpy(&out, file.data() + off, sizeof(T));
  return true;
}

std::vector<uint8_t> initial_bytes(const std::vector<char>& file,
                                   const std::vector<Elf32_Shdr>& sections, uint32_t addr,
                                   uint32_t size) {
  for (const auto& s : sections) {
    // Sections with address 0 are not part of the memory image. The symbol must lie wholly inside
    // one section; one that straddles two matches neither.
    if (s.sh_addr == 0 || addr < s.sh_addr || addr + size > s.sh_addr + s.sh_size) continue;
    // Such a section takes no room in the file and starts out as zeros in memory, so there is
    // nothing to read.
    if (s.sh_type == SHT_NOBITS) return std::vector<uint8_t>(size, 0);
    // For example, a section at address 0x3000 stored at file offset 0x2000 puts a symbol at
    // 0x3010 at offset 0x2010.
    std::size_t off = s.sh_offset + (addr - s.sh_addr);
    if (off + size > file.size()) return {};
    return std::vector<uint8_t>(file.begin() + off, file.begin() + off + size);
  }
  return {};
}

}  // namespace

std::vector<ElfSymbol> read_exports(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened leaves this empty, and the header read below then fails and gives
  // the empty result.
  std::vector<char> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Elf32_Ehdr eh{};
  if (!read_at(file, 0, eh) || std::memcmp(eh.e_ident, ELFMAG, SELFMAG) != 0 ||
      eh.e_ident[EI_CLASS] != ELFCLASS32) {
    return {};
  }
  std::vector<Elf32_Shdr> sections(eh.e_shnum);
  for (unsigned i = 0; i < eh.e_shnum; ++i) {
    // The step is the entry size named in the header, which need not equal sizeof(Elf32_Shdr).
    if (!read_at(file, eh.e_shoff + i * eh.e_shentsize, sections[i])) return {};
  }
  std::vector<ElfSymbol> out;
  for (const auto& s : sections) {
    if (s.sh_type != SHT_DYNSYM || s.sh_link >= sections.size()) continue;
    const auto& strtab = sections[s.sh_link];
    for (std::size_t off = s.sh_offset; off + sizeof(Elf32_Sym) <= s.sh_offset + s.sh_size;
         off += sizeof(Elf32_Sym)) {
      Elf32_Sym sym{};
      if (!read_at(file, off, sym)) break;
      const unsigned bind = ELF32_ST_BIND(sym.st_info), type = ELF32_ST_TYPE(sym.st_info);
      // Undefined entries are the library's imports, and local symbols cannot be linked against
      // from outside.
      if (sym.st_shndx == SHN_UNDEF || (bind != STB_GLOBAL && bind != STB_WEAK)) continue;
      if (type != STT_FUNC && type != STT_OBJECT) continue;
      ElfSymbol e;
      e.name = std::string(file.data() + strtab.sh_offset + sym.st_name);
      e.value = sym.st_value;
      e.size = sym.st_size;
      e.function = type == STT_FUNC;
      if (!e.function) e.bytes = initial_bytes(file, sections, sym.st_value, sym.st_size);
      out.push_back(std::move(e));
    }
  }
  return out;
}
