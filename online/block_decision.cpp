#include "online/block_decision.h"

namespace numsieve::online {

BlockDecision decide_block(int status, TransferEnd end, bool abort_requested) {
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
  // The start lies at or past the end: the file is complete.
  if (status == 416) return {BlockAction::end, DownloadOutcome::done};
  if (status != 206) return {BlockAction::end, DownloadOutcome::no_resume};
  return {BlockAction::write_block, DownloadOutcome::none};
}

}  // namespace numsieve::online
