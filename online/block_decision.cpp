#include "online/block_decision.h"

namespace numsieve::online {

BlockDecision decide_block(int status, TransferEnd end, bool abort_requested, bool if_range_sent) {
  if (abort_requested && end != TransferEnd::complete) {
    // The cancel aborted the transfer in flight, which then ends as if the
    // connection had failed: it is the user's cancel all the same. Bytes of
    // the block that did arrive are kept for the next download.
    if (status == 206 && end == TransferEnd::cut_off)
      return {BlockAction::keep_head, DownloadOutcome::cancelled};
    return {BlockAction::end, DownloadOutcome::cancelled};
  }
  if (status == 0 || end == TransferEnd::no_answer)
    return {BlockAction::end, DownloadOutcome::no_answer};
  if (end == TransferEnd::out_of_memory) return {BlockAction::end, DownloadOutcome::out_of_memory};
  if (status == 206 && end == TransferEnd::too_large)
    return {BlockAction::end, DownloadOutcome::bad_block};
  if (status == 206 && end == TransferEnd::cut_off)
    return {BlockAction::keep_head, DownloadOutcome::cut_off};
  if (status >= 300 && status != 416) return {BlockAction::end, DownloadOutcome::server_status};
  // The start lies at or past the end: complete or not, decide_unsatisfiable
  // says from the remote size.
  if (status == 416) return {BlockAction::end, DownloadOutcome::done};
  // The whole file instead of a block although the partial file's validator
  // was sent: the remote file is another one now.
  if (status == 200 && if_range_sent && end == TransferEnd::complete)
    return {BlockAction::start_over, DownloadOutcome::none};
  if (status != 206) return {BlockAction::end, DownloadOutcome::no_resume};
  return {BlockAction::write_block, DownloadOutcome::none};
}

BlockDecision decide_unsatisfiable(int64_t remote_size, int64_t start, int64_t expected_total) {
  if (expected_total > 0 && remote_size >= 0 && remote_size != expected_total)
    return {BlockAction::end, DownloadOutcome::bad_block};
  if (remote_size >= 0 && remote_size == start) return {BlockAction::end, DownloadOutcome::done};
  if (remote_size >= 0 && remote_size < start)
    return {BlockAction::start_over, DownloadOutcome::none};
  // No size (-1), or a size past the local file although nothing lies past it.
  return {BlockAction::end, DownloadOutcome::unknown_length};
}

std::string block_validator(const std::string& etag, const std::string& last_modified) {
  const std::string& v = etag.empty() ? last_modified : etag;
  if (v.size() > 200) return {};
  for (const char c : v)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return {};
  return v;
}

int64_t unsatisfiable_size(const std::string& content_range) {
  // "bytes */<size>": digits right after the last '/', and nothing else.
  const auto slash = content_range.rfind('/');
  if (slash == std::string::npos || slash + 1 >= content_range.size()) return -1;
  int64_t size = 0;
  for (size_t i = slash + 1; i < content_range.size(); ++i) {
    const char c = content_range[i];
    if (c < '0' || c > '9' || size > (INT64_MAX - 9) / 10) return -1;
    size = size * 10 + (c - '0');
  }
  return size;
}

}  // namespace numsieve::online
