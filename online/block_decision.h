// What the block downloader does with one answered block request: a pure
// decision over the answer's status, how its transfer ended and whether the
// user has asked to stop. The I/O around it (the request, the file) stays in
// RangeDownloader::transfer_block.
#pragma once

#include "online/download_outcome.h"
#include "online/http_request.h"

namespace numsieve::online {

enum class BlockAction {
  write_block,  // a whole 206 block: check it against the request and append it
  keep_head,    // a 206 block cut short: keep its checked head, then end with
                // `outcome` (cut_off, or cancelled when the user stopped it)
  end,          // nothing is written; the transfer ends with `outcome`
};

struct BlockDecision {
  BlockAction action;
  DownloadOutcome outcome;  // for end and keep_head; none for write_block
  friend bool operator==(const BlockDecision&, const BlockDecision&) = default;
};

// `status` is the HTTP status (0: no answer), `end` how the transfer ended,
// `abort_requested` the user's cancel as seen once the request is done.
BlockDecision decide_block(int status, TransferEnd end, bool abort_requested);

}  // namespace numsieve::online
