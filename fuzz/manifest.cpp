// The signed manifest of an installer: any text is a manifest exactly when
// it reads back as itself, and the check of any manifest and signature
// (without libsodium, which fails closed) gives a verdict without a fault.

#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "online/update_manifest.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace numsieve::online;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (const auto m = parse_manifest(text)) {
    // One text per manifest: what is accepted is what it says, nothing more.
    FUZZ_CHECK(format_manifest(*m) == text);
    FUZZ_CHECK(parse_manifest(format_manifest(*m)) == m);
    FUZZ_CHECK(m->length > 0 && m->sha256_hex.size() == 64);
    FUZZ_CHECK(m->file.find('/') == std::string::npos && m->version.find('/') == std::string::npos);
  }
  // The last 64 bytes, when there are that many, stand as the signature.
  const std::string_view signature = size >= 64 ? text.substr(size - 64) : std::string_view();
  ManifestExpectation expected{"明策通", "vkrxhsetup.jpg", "V3.63", "", Date{2026, 1, 21}};
  UpdateManifest accepted;
  const ManifestCheck c =
      check_manifest_using(nullptr, text, signature, std::string(64, 'a'), expected, &accepted);
  FUZZ_CHECK(c != ManifestCheck::ok);  // nothing verifies without libsodium
  FUZZ_CHECK(!english(c).empty() && !chinese(c).empty());
  return 0;
}
