/*
 * Puts the end of a download into words. The caller passes a report to english() for logs or
 * chinese() for the window, and both choose by its outcome alone. chinese() words two outcomes
 * itself and takes the other texts from outcome_message(), while english() builds all of its own.
 * The functions share no state and only read the report. Their switches have no default label, so
 * a compiler that warns about unhandled enumerators can point at each place a new outcome must be
 * added.
 */
#include "online/download_outcome.h"

namespace numsieve::online {

namespace msg = download_messages;

// The pointer refers to a string literal and is never null, so a caller may keep it or build a
// std::string from it. Two outcomes give "" because a bare outcome has too little to say;
// chinese() words both.
const char* outcome_message(DownloadOutcome outcome) {
  switch (outcome) {
    case DownloadOutcome::none:
    case DownloadOutcome::server_status: return "";
    case DownloadOutcome::not_initialised: return msg::kNotInitialised;
    case DownloadOutcome::already_downloading: return msg::kAlreadyDownloading;
    case DownloadOutcome::cannot_open_local: return msg::kCannotOpenLocal;
    case DownloadOutcome::timed_out: return msg::kTimedOut;
    case DownloadOutcome::cancelled: return msg::kCancelled;
    case DownloadOutcome::no_resume: return msg::kNoResume;
    case DownloadOutcome::unknown_length: return msg::kUnknownLength;
    case DownloadOutcome::done: return msg::kDone;
    case DownloadOutcome::bad_block: return msg::kBadBlock;
    case DownloadOutcome::no_answer: return msg::kNoAnswer;
    case DownloadOutcome::cut_off: return msg::kCutOff;
    case DownloadOutcome::write_failed: return msg::kWriteFailed;
    case DownloadOutcome::out_of_memory: return msg::kOutOfMemory;
    case DownloadOutcome::not_a_regular_file: return msg::kNotARegularFile;
  }
  // Reached only by a value outside the enumerators, such as a cast integer.
  return "";
}

// Cases that name the file or the status read local_path or status, so these must be filled in for
// those outcomes.
std::string english(const DownloadReport& r) {
  switch (r.outcome) {
    case DownloadOutcome::none: return "no download yet";
    case DownloadOutcome::not_initialised: return "the downloader is not initialised";
    case DownloadOutcome::already_downloading: return "a download is running already";
    case DownloadOutcome::cannot_open_local: return "cannot open " + r.local_path;
    case DownloadOutcome::timed_out: return "a block did not arrive in time";
    case DownloadOutcome::cancelled: return "download cancelled";
    case DownloadOutcome::no_resume: return "the server does not send ranges";
    // Status 403 gives "HTTP 403".
    case DownloadOutcome::server_status: return "HTTP " + std::to_string(r.status);
    case DownloadOutcome::unknown_length: return "the file's length is not known";
    case DownloadOutcome::done: return "download complete";
    case DownloadOutcome::bad_block: return "a block does not match its request";
    case DownloadOutcome::no_answer: return "no answer from the server";
    case DownloadOutcome::cut_off: return "connection cut off within a block";
    case DownloadOutcome::write_failed: return "cannot write " + r.local_path;
    case DownloadOutcome::out_of_memory: return "out of memory receiving a block";
    case DownloadOutcome::not_a_regular_file:
      return "not a regular file (a link, a pipe or a device), nothing written: " + r.local_path;
  }
  return {};
}

// The outcomes with a fixed text are listed one by one, not caught by a default, to keep the
// switch complete.
std::string chinese(const DownloadReport& r) {
  switch (r.outcome) {
    case DownloadOutcome::none: return "下载还没有开始";
    // The fixed text is "" here, so the sentence is built around the number: status 503 puts 503
    // inside the brackets.
    case DownloadOutcome::server_status:
      return "服务器拒绝了下载（状态码 " + std::to_string(r.status) + "），请稍候再试。";
    case DownloadOutcome::not_initialised:
    case DownloadOutcome::already_downloading:
    case DownloadOutcome::cannot_open_local:
    case DownloadOutcome::timed_out:
    case DownloadOutcome::cancelled:
    case DownloadOutcome::no_resume:
    case DownloadOutcome::unknown_length:
    case DownloadOutcome::done:
    case DownloadOutcome::bad_block:
    case DownloadOutcome::no_answer:
    case DownloadOutcome::cut_off:
    case DownloadOutcome::write_failed:
    case DownloadOutcome::out_of_memory:
    case DownloadOutcome::not_a_regular_file: return outcome_message(r.outcome);
  }
  return {};
}

}  // namespace numsieve::online
