// The file of the draw lists' validators: whatever it holds, what is kept
// is only what may be sent back in a header, and the file the program
// writes from it reads back as the same state.

#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz/fuzz_check.h"
#include "fuzz/scratch_folder.h"
#include "online/draw_lists.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace fs = std::filesystem;
  using namespace numsieve::online;
  // A folder of the run's own, removed when the program ends.
  static const numsieve::fuzz::ScratchFolder folder("numsieve-fuzz-state-");
  const fs::path file = folder.dir / kListStateFileName;
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  const ListStates states = read_list_states(file);
  for (const auto& [name, v] : states) {
    FUZZ_CHECK(!name.empty() && name.size() <= 32);
    FUZZ_CHECK(v.etag.empty() || clean_validator(v.etag) == v.etag);
    FUZZ_CHECK(v.last_modified.empty() || clean_validator(v.last_modified) == v.last_modified);
  }
  const std::string text = list_states_text(states);
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
  }
  // A name whose validators were all empty is not written: compare the kept.
  ListStates kept;
  for (const auto& [name, v] : states)
    if (!v.etag.empty() || !v.last_modified.empty()) kept[name] = v;
  FUZZ_CHECK(read_list_states(file) == kept);
  return 0;
}
