// The vendor's side of signed installers, for tests: a fresh Ed25519 key
// pair, manifests signed with it, and a handler that serves an installer
// with its manifest and signature as the vendor publishes them.
#pragma once

#include <map>
#include <string>

#include "loopback_http_server.h"
#include "online/update_manifest.h"

namespace numsieve::online::testing {

class SignedPublisher {
 public:
  SignedPublisher();
  std::string public_hex() const;
  std::string sign(const std::string& data) const;
  // The manifest text of `content` published as `file` (".../<file>").
  std::string manifest(const std::string& edition, const std::string& version,
                       const std::string& file, const std::string& content,
                       Date expires = Date{2099, 12, 31}) const;
  // Publishes `content` under "/qmtsoft/<file>" with its manifest and its
  // signature beside it.
  void publish(const std::string& edition, const std::string& version, const std::string& file,
               const std::string& content);
  // The manifest or signature of a published file when `request` asks for
  // one; nullptr otherwise (the caller answers the installer itself).
  const std::string* side_file(const TestRequest& request) const;

 private:
  unsigned char pk_[32];
  unsigned char sk_[64];
  std::map<std::string, std::string> side_files_;  // path -> bytes
};

}  // namespace numsieve::online::testing
