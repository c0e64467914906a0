/*
 * Decides whether a published file's detached signature verifies, and words each refusal in
 * English and Chinese. fetched_signature sorts a request's result into a body, no signature, one
 * too long, or a failed transfer. check_published settles a key of the wrong length, a failed
 * transfer and an overlong answer itself, then passes the rest to signature_fault, which supplies
 * the loaded libsodium to signature_fault_using. When several things are wrong, the order of these
 * tests decides which one is reported.
 */
#include "online/signature.h"

#include <array>

#include "online/sodium_library.h"
#include "online/transfer_problem.h"

namespace numsieve::online {
namespace {

const char* thing_english(SignedFile w) {
  switch (w) {
    case SignedFile::daily_file: return "the daily file";
    case SignedFile::draw_list: return "the draw list";
  }
  return "";
}

const char* thing_chinese(SignedFile w) {
  switch (w) {
    case SignedFile::daily_file: return "今日信息文件";
    case SignedFile::draw_list: return "开奖号码表";
  }
  return "";
}

// A negative length means the real one is unknown because the fetch stopped at its limit: -1 reads
// "more than 4096 bytes", 63 reads "63 bytes".
std::string length_english(int64_t length) {
  return length < 0 ? "more than " + std::to_string(kSignatureFetchMaxBytes) + " bytes"
                    : std::to_string(length) + " bytes";
}

std::string length_chinese(int64_t length) {
  return length < 0 ? "超过 " + std::to_string(kSignatureFetchMaxBytes) + " 字节"
                    : std::to_string(length) + " 字节";
}

}  // namespace

std::string english(const SignatureProblem& p) {
  const std::string what = thing_english(p.what);
  switch (p.fault) {
    case SignatureFault::no_key:
      return "no update_public_key to check " + what + "'s signature with: " + p.address;
    case SignatureFault::missing: return what + " is not signed: " + p.address;
    case SignatureFault::wrong_length:
      return what + "'s signature is " + length_english(p.length) + ", not " +
             std::to_string(kSignatureBytes) + ": " + p.address;
    case SignatureFault::not_valid: return what + "'s signature does not verify: " + p.address;
    case SignatureFault::no_library:
      return "libsodium cannot be loaded to check " + what + "'s signature: " + p.address;
  }
  return {};
}

std::string chinese(const SignatureProblem& p) {
  // The address is part of the subject here, so every Chinese message that uses it names the file;
  // the English ones append the address at the end.
  const std::string what = std::string(thing_chinese(p.what)) + "“" + p.address + "”";
  switch (p.fault) {
    case SignatureFault::no_key:
      return "没有配置验证数字签名的公钥（设置项“update_public_key”），无法确认" + what +
             "来自软件发布方，没有采用。";
    case SignatureFault::missing:
      return what + "没有数字签名，无法确认它来自软件发布方，没有采用。";
    case SignatureFault::wrong_length:
      return what + "的数字签名长度不对（" + length_chinese(p.length) + "，应为 " +
             std::to_string(kSignatureBytes) + " 字节），没有采用。";
    case SignatureFault::not_valid: return what + "的数字签名不符，文件可能已被篡改，没有采用。";
    case SignatureFault::no_library:
      return "无法载入验证数字签名所需的库 libsodium，" + what + "没有采用。";
  }
  return {};
}

// The cheap length tests come before the library test, so an absent or wrongly sized signature is
// reported as such even when libsodium cannot be loaded.
std::optional<SignatureFault> signature_fault_using(const SodiumFunctions* sodium,
                                                    std::string_view bytes,
                                                    std::string_view signature,
                                                    std::string_view public_key_hex) {
  std::array<unsigned char, crypto_sign_PUBLICKEYBYTES> key{};
  // Two hex digits make one byte, so a 32-byte key needs exactly 64 characters; an unset key fails
  // here too.
  if (public_key_hex.size() != 2 * key.size()) return SignatureFault::no_key;
  if (signature.empty()) return SignatureFault::missing;
  if (signature.size() != crypto_sign_BYTES) return SignatureFault::wrong_length;
  if (!sodium) return SignatureFault::no_library;
  size_t key_len = 0;
  // With no characters to ignore and no end pointer, hex2bin fails on any non-hex character. A
  // text of the right length that is not a hex key therefore also counts as no_key.
  if (sodium->hex2bin(key.data(), key.size(), public_key_hex.data(), public_key_hex.size(), nullptr,
                      &key_len, nullptr) != 0 ||
      key_len != key.size())
    return SignatureFault::no_key;
  // The call takes no length for the signature or the key and reads 64 and 32 bytes, which the
  // size checks above guarantee.
  if (sodium->sign_verify_detached(reinterpret_cast<const unsigned char*>(signature.data()),
                                   reinterpret_cast<const unsigned char*>(bytes.data()),
                                   bytes.size(), key.data()) != 0)
    return SignatureFault::not_valid;
  return std::nullopt;
}

std::optional<SignatureFault> signature_fault(std::string_view bytes, std::string_view signature,
                                              std::string_view public_key_hex) {
  return signature_fault_using(sodium(), bytes, signature, public_key_hex);
}

FetchedSignature fetched_signature(const Result<std::string>& answer) {
  FetchedSignature f;
  if (answer) {
    f.bytes = *answer;
    return f;
  }
  // p is null when the error carries no TransferProblem; such an error falls through to `failed`.
  const TransferProblem* p = answer.error().problem_as<TransferProblem>();
  if (p && p->fault == TransferFault::http_status && p->status == 404) return f;  // none published
  if (p && p->fault == TransferFault::too_large) {
    f.too_long = true;
    return f;
  }
  f.failed = answer.error();
  return f;
}

std::string signature_for_check(const FetchedSignature& signature) {
  // 4097 characters can never equal 64, so the check answers wrong_length rather than missing.
  if (signature.too_long) return std::string(static_cast<size_t>(kSignatureFetchMaxBytes) + 1, '?');
  return signature.failed ? std::string() : signature.bytes;
}

Result<Done> check_published(std::string_view bytes, const FetchedSignature& signature,
                             std::string_view public_key_hex, SignedFile what,
                             const std::string& address) {
  SignatureProblem p;
  p.what = what;
  p.address = address;
  if (public_key_hex.size() != 2 * crypto_sign_PUBLICKEYBYTES) {
    p.fault = SignatureFault::no_key;  // said before anything else: nothing can verify
    return signature_error(std::move(p));
  }
  // The transfer's own error goes back unchanged, so a caller can tell "could not be fetched" from
  // a refused signature.
  if (signature.failed) return *signature.failed;
  if (signature.too_long) {
    p.fault = SignatureFault::wrong_length;
    p.length = -1;
    return signature_error(std::move(p));
  }
  const auto fault = signature_fault(bytes, signature.bytes, public_key_hex);
  if (!fault) return Done{};
  p.fault = *fault;
  // Set whatever the fault is, but only the wrong_length wording reads it.
  p.length = static_cast<int64_t>(signature.bytes.size());
  return signature_error(std::move(p));
}

}  // namespace numsieve::online
