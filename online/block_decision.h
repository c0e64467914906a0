// What the block downloader does with one answered block request: a pure
// decision over the answer's status, how its transfer ended and whether the
// user has asked to stop. The I/O around it (the request, the file) stays in
// RangeDownloader::transfer_block.
#pragma once

#include <cstdint>
#include <string>

#include "online/download_outcome.h"
#include "online/http_request.h"

namespace numsieve::online {

enum class BlockAction {
  write_block,  // a whole 206 block: check it against the request and append it
  keep_head,    // a 206 block cut short: keep its checked head, then end with
                // `outcome` (cut_off, or cancelled when the user stopped it)
  end,          // nothing is written; the transfer ends with `outcome`
  start_over,   // the remote file is not the one the local file began: the
                // local bytes go and the download begins again at 0
};

struct BlockDecision {
  BlockAction action;
  DownloadOutcome outcome;  // for end and keep_head; none for write_block
  friend bool operator==(const BlockDecision&, const BlockDecision&) = default;
};

// `status` is the HTTP status (0: no answer), `end` how the transfer ended,
// `abort_requested` the user's cancel as seen once the request is done,
// `if_range_sent` whether the request carried the validator of the partial
// file (a 200 to it says the remote file has changed). A 416 is decided by
// decide_unsatisfiable.
BlockDecision decide_block(int status, TransferEnd end, bool abort_requested,
                           bool if_range_sent = false);

// A 416 (nothing at or past `start`) with the size the server gives in its
// Content-Range (unsatisfiable_size, -1 when absent or unreadable), as HTTP
// reads it: that size is the remote file's. The file is complete only when
// the local file holds exactly that size, and (when `expected_total` is not
// 0) it is the size that was announced: the finished file is then checked,
// never thrown away here. A remote file of another size than announced is
// not the announced file: the download stops and the local bytes stay as
// they are. A local file longer than the remote one is not the remote file
// and starts over.
BlockDecision decide_unsatisfiable(int64_t remote_size, int64_t start, int64_t expected_total = 0);
// The size of "bytes */<size>" (what follows the last '/'); -1 for anything
// that is not a plain decimal size.
int64_t unsatisfiable_size(const std::string& content_range);

// The validator that tells one version of a remote file from another: the
// ETag, else Last-Modified, else "" (none: a partial file cannot be checked).
// Texts with control characters or longer than 200 bytes count as none.
std::string block_validator(const std::string& etag, const std::string& last_modified);

}  // namespace numsieve::online
