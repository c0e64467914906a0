// Draws that arrive by themselves: the vendor publishes each lottery's draws
// as a plain text list (one draw a line, as a player's file of past draws
// reads), growing by one draw a day. After each daily check the program asks
// for each list with a conditional request (If-None-Match with the ETag,
// If-Modified-Since with the Last-Modified date of the answer it last took),
// so an unchanged list costs one short 304 answer. A new list is handed to a
// sink that merges it into the history store (history/ does that; this part
// knows nothing of draws); the validators are kept only once the sink took
// the list, so a list that could not be merged is asked for whole next time.
//
// A list is limited in size while it is received (kDrawListMaxBytes) and is
// taken only when it is plain text: no control byte but tab, CR and LF, and
// UTF-8 or GBK, and when the vendor signed it: its signature beside it
// ("draws-3d.txt.sig", signature.h) verifies with update_public_key.
// Anything else is refused and nothing reaches the sink.
#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"
#include "online/draw_list_problem.h"
#include "online/http_request.h"
#include "online/settings.h"

namespace numsieve::online {

// What an answer's validators were; empty members were not sent.
struct ListValidators {
  std::string etag;
  std::string last_modified;
  friend bool operator==(const ListValidators&, const ListValidators&) = default;
};

// A validator from a response header, fit to be sent back: at most 256
// visible ASCII characters (and inner spaces); anything else (a line break
// that would add a header of its own, a control character, bytes above
// 0x7E) gives "", so nothing is kept or sent for it.
std::string clean_validator(std::string_view header_value);

// The validators of every list, kept between runs in a small file of
// "name.etag=..." and "name.last_modified=..." lines beside the history's
// other state. A missing or unreadable file is an empty state (every list is
// then asked for whole once); lines that are not validators are ignored.
using ListStates = std::map<std::string, ListValidators>;
ListStates read_list_states(const std::filesystem::path& file);
std::string list_states_text(const ListStates& states);
// Written atomically (common/atomic_file.h).
Result<Done> write_list_states(const std::filesystem::path& file, const ListStates& states);

inline constexpr const char* kListStateFileName = "draw-lists.state";

// True when `body` is a plain text: no byte 0x00-0x08, 0x0B, 0x0C, 0x0E-0x1F
// or 0x7F, and valid UTF-8 or GBK.
bool is_plain_text_list(std::string_view body);

// One conditional GET.
struct ListAnswer {
  enum class Kind { not_modified, changed, refused, failed } kind = Kind::failed;
  std::string body;           // changed: the list
  ListValidators validators;  // changed: the answer's validators (cleaned)
  // refused: a DrawListProblem; failed: a TransferProblem. Its message is the
  // line for the log.
  std::optional<Error> why;
};
ListAnswer conditional_get(HttpRequest& request, const std::string& url,
                           const ListValidators& known, const std::atomic<bool>& stop,
                           int timeout_seconds = 60);
// One GET of a detached signature: the body of a 200 (at most
// kSignatureFetchMaxBytes), or the TransferProblem of anything else.
Result<std::string> get_signature(HttpRequest& request, const std::string& url,
                                  const std::atomic<bool>& stop, int timeout_seconds = 60);

// The lists the vendor publishes: "/qmtdata/draws-3d.txt" and
// "/qmtdata/draws-pl3.txt" on vendor_host, named "3d" and "pl3".
struct PublishedDrawList {
  std::string name;
  std::string url;
};
std::vector<PublishedDrawList> published_draw_lists(const std::string& vendor_host);

// Takes a changed list: a line for the log saying what was merged, or an
// error when the list cannot be used (nothing readable in it, the store
// cannot be written); the store is then as it was.
using DrawListSink =
    std::function<Result<std::string>(const std::string& name, std::string_view body)>;

struct DrawListConfig {
  bool enabled = true;  // the setting draw_updates
  std::string vendor_host;
  std::string public_key_hex;  // update_public_key: what the lists are signed with
  std::filesystem::path state_file;
  HttpRequestFactory requests = make_curl_http_request;
  int timeout_seconds = 60;
  std::string only;  // a list's name ("3d", "pl3"): that list alone; "": every list
};

// The configuration from the settings, with the state file in `data_folder`.
DrawListConfig draw_list_config(const Settings& settings, const std::filesystem::path& data_folder);

struct ListReport {
  std::string name;
  enum class Outcome { not_modified, merged, refused, failed } outcome = Outcome::failed;
  std::string message;  // the sink's line, or the English words of `problem`
  // refused / failed: why (the transfer's, the list's or the sink's problem).
  std::optional<Error> problem;
};

// Asks for every published list (nothing at all when switched off or when
// `stop` is set), hands changed lists to `sink`, and keeps the validators of
// those it took. Blocking: runs on the daily check's worker.
std::vector<ListReport> update_draw_lists(const DrawListConfig& config, const DrawListSink& sink,
                                          const std::atomic<bool>& stop);

// What the history store made of one list (history/published_draws.h does
// the merging; this part knows nothing of draws).
struct StoreMerge {
  int added = 0;        // draws the store gained
  std::string summary;  // the import summary's line
};
using StoreMerger =
    std::function<Result<StoreMerge>(const std::string& name, std::string_view body)>;

struct StoreUpdate {
  std::vector<ListReport> reports;
  std::string arrived;  // the summary of each list that gained draws, one a line
};

// The published lists merged into the history store at `store`: what the
// window's daily check and `numsieve-cli history update` both run. The
// validators describe what the store was given, so they live beside it
// (config.state_file is set to kListStateFileName in its folder) and go with
// it: a store removed by hand is filled whole again.
StoreUpdate update_store_lists(DrawListConfig config, const std::filesystem::path& store,
                               const StoreMerger& merge, const std::atomic<bool>& stop);

}  // namespace numsieve::online
