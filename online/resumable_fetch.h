// A whole file fetched into a partial file on disk that the next attempt
// continues: the program's own new installer, which can be large and slow.
//
// There is no limit on the whole transfer, only on a stall: the transfer
// ends when no byte has arrived for `stall_seconds` (the connection itself
// has its own limit), and the bytes that did arrive stay for the next
// attempt. That one asks for the
// rest with Range ("bytes=<held>-") and, when the record beside the partial
// (resume_record.h) names the remote file's validator, with If-Range, so a
// file that has changed comes whole (200) and replaces the partial instead
// of being joined to it. The record is written before the first byte of an
// answer is, so an attempt ended in any way (a kill included) leaves one.
//
// The partial is opened without following a link and used only when it is a
// regular file; a partial of another length than announced (another version
// since) is begun again. What a finished partial holds is for the caller to
// check (its length and digest): the answer's bytes are never more than the
// announced length.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "common/result.h"

namespace numsieve::online {

struct ResumableFetchOptions {
  long connect_timeout_ms = 10000;
  long stall_seconds = 30;
  // When set and it becomes true, the transfer stops within about 100 ms.
  const std::atomic<bool>* stop = nullptr;
  // When set: the bytes the partial holds and the announced length, at the
  // start and then whenever more have arrived (at most every 100 ms or so),
  // on the thread of the transfer.
  std::function<void(int64_t held, int64_t length)> progress;
};

// Fetches `url` into `partial` until it holds `length` bytes. Done when the
// answer is complete (the partial then holds the announced length, or less
// when the server's whole file is shorter: the caller's check says so);
// otherwise a TransferProblem (no connection, a stall, stopped, another
// status, more bytes than announced, an answer that does not continue the
// partial) or the StorageProblem of a partial that cannot be opened or
// written. A partial left with nothing in it is removed.
Result<Done> fetch_resumable(const std::string& url, const std::filesystem::path& partial,
                             int64_t length, const ResumableFetchOptions& options = {});

// The fetch as a replaceable function: address, partial file, announced
// length, stop flag.
using ResumableFetcher =
    std::function<Result<Done>(const std::string& url, const std::filesystem::path& partial,
                               int64_t length, const std::atomic<bool>& stop)>;

// fetch_resumable() with the default limits, the caller's stop flag and
// `progress` (ResumableFetchOptions::progress).
ResumableFetcher default_resumable_fetcher(
    std::function<void(int64_t held, int64_t length)> progress = {});

}  // namespace numsieve::online
