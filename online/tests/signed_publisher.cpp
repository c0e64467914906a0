/*
 * Holds one key pair for the life of the object, so each signature it makes can be checked against
 * public_hex(). publish() builds the manifest text once, stores it, and stores a signature over
 * those same bytes. Both go into a map keyed by request path, which side_file() searches.
 */
#include "signed_publisher.h"

#include <sodium.h>

#include <stdexcept>

#include "online/sodium_library.h"

namespace numsieve::online::testing {

SignedPublisher::SignedPublisher() {
  if (sodium_init() < 0) throw std::runtime_error("libsodium");
  // The header writes the array sizes as plain 32 and 64; a mismatch with the library stops the
  // build before crypto_sign_keypair can write past them.
  static_assert(sizeof pk_ == crypto_sign_PUBLICKEYBYTES &&
                sizeof sk_ == crypto_sign_SECRETKEYBYTES);
  crypto_sign_keypair(pk_, sk_);
}

std::string SignedPublisher::public_hex() const {
  // Two hex digits for a byte and a closing NUL: 2 * 32 + 1 = 65 characters.
  char hex[2 * sizeof pk_ + 1];
  sodium_bin2hex(hex, sizeof hex, pk_, sizeof pk_);
  return hex;
}

std::string SignedPublisher::sign(const std::string& data) const {
  std::string sig(crypto_sign_BYTES, '\0');
  crypto_sign_detached(reinterpret_cast<unsigned char*>(sig.data()), nullptr,
                       reinterpret_cast<const unsigned char*>(data.data()), data.size(), sk_);
  return sig;
}

std::string SignedPublisher::manifest(const std::string& edition, const std::string& version,
                                      const std::string& file, const std::string& content,
                                      Date expires) const {
  UpdateManifest m;
  m.edition = edition;
  m.version = version;
  m.file = file;
  m.length = static_cast<int64_t>(content.size());
  m.sha256_hex = sha256_hex(content, sodium());
  m.expires = expires;
  return format_manifest(m);
}

void SignedPublisher::publish(const std::string& edition, const std::string& version,
                              const std::string& file, const std::string& content) {
  const std::string text = manifest(edition, version, file, content);
  side_files_["/qmtsoft/" + file + kManifestSuffix] = text;
  side_files_["/qmtsoft/" + file + kManifestSignatureSuffix] = sign(text);
}

const std::string* SignedPublisher::side_file(const TestRequest& request) const {
  // The result points into the map, so publishing the same file again changes the text behind a
  // pointer already handed out.
  const auto it = side_files_.find(request.path);
  return it == side_files_.end() ? nullptr : &it->second;
}

}  // namespace numsieve::online::testing
