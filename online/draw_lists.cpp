/*
 * Fetches the published draw lists and hands each changed one to a sink once its signature has
 * been checked. update_store_lists() ties the run to a history store and calls
 * update_draw_lists(), which reads the kept validators, sends a conditional request for each list,
 * gets the signature of a changed one, calls the sink and then records the new validators. One
 * request object serves all transfers of a run in turn. The stop flag is looked at between lists
 * and during each wait.
 */
#include "online/draw_lists.h"

#include <chrono>
#include <fstream>
#include <sstream>

#include "common/atomic_file.h"
#include "common/gbk.h"
#include "online/signature.h"
#include "online/size_limits.h"

namespace numsieve::online {
namespace {

// Longest ETag or date kept: 256 characters pass, 257 give "".
constexpr std::size_t kMaxValidator = 256;
constexpr std::string_view kEtagSuffix = ".etag";
constexpr std::string_view kModifiedSuffix = ".last_modified";

// Names become keys in the state file, so they hold no '=', '.' or line break that could upset its
// lines. "3d" passes; "3D" and "" do not.
bool valid_list_name(std::string_view name) {
  if (name.empty() || name.size() > 32) return false;
  for (char c : name)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_')) return false;
  return true;
}

}  // namespace

// All or nothing: a value is never trimmed or shortened, since an altered validator would no
// longer match what the server sent.
std::string clean_validator(std::string_view v) {
  if (v.empty() || v.size() > kMaxValidator || v.front() == ' ' || v.back() == ' ') return {};
  // Bytes from 0x80 up fail whether char is signed (negative, so below 0x20) or unsigned (above
  // 0x7E).
  for (char c : v)
    if (c < 0x20 || c > 0x7E) return {};
  return std::string(v);
}

// A file that cannot be opened skips the loop and gives an empty map. When a key occurs twice, the
// later valid line wins.
ListStates read_list_states(const std::filesystem::path& file) {
  ListStates states;
  std::ifstream in(file, std::ios::binary);
  std::string line;
  while (in && std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Split at the first '=', because an ETag may hold more of them: 3d.etag="a=b" gives the key
    // 3d.etag and the value "a=b", quotes included.
    const auto eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string_view key = std::string_view(line).substr(0, eq);
    const std::string value = clean_validator(std::string_view(line).substr(eq + 1));
    if (value.empty()) continue;
    for (const std::string_view suffix : {kEtagSuffix, kModifiedSuffix}) {
      if (!key.ends_with(suffix)) continue;
      const std::string name(key.substr(0, key.size() - suffix.size()));
      if (!valid_list_name(name)) continue;
      (suffix == kEtagSuffix ? states[name].etag : states[name].last_modified) = value;
    }
  }
  return states;
}

// Applies the same name and value checks as read_list_states(), so each line written is one the
// reader accepts. The heading has no '=' and is skipped on reading.
std::string list_states_text(const ListStates& states) {
  std::string s = "# What the vendor's draw lists last answered (numsieve writes this file).\n";
  for (const auto& [name, v] : states) {
    if (!valid_list_name(name)) continue;
    // Appended piece by piece: GCC 12 warns falsely on chains of + here.
    for (const auto& [suffix, value] :
         {std::pair{kEtagSuffix, &v.etag}, std::pair{kModifiedSuffix, &v.last_modified}}) {
      if (clean_validator(*value).empty()) continue;
      s += name;
      s += suffix;
      s += '=';
      s += *value;
      s += '\n';
    }
  }
  return s;
}

Result<Done> write_list_states(const std::filesystem::path& file, const ListStates& states) {
  return write_file_atomically(file, list_states_text(states));
}

bool is_plain_text_list(std::string_view body) {
  for (char ch : body) {
    // Without the cast, a signed char would make every byte of a Chinese character negative and so
    // count as a control byte.
    const auto c = static_cast<unsigned char>(ch);
    if ((c < 0x20 && c != '\t' && c != '\r' && c != '\n') || c == 0x7F) return false;
  }
  return is_valid_utf8(body) || gbk_to_utf8(body).ok();
}

namespace {

// Fills in only the fault and the address; callers add status, seconds or limit where the fault
// needs one.
TransferProblem transfer_at(const std::string& url, TransferFault fault) {
  TransferProblem p;
  p.fault = fault;
  p.address = url;
  return p;
}

// Waits for the request sent to `url`: nullopt once its answer is in, else
// why it was given up (the stop flag, the time-out).
std::optional<Error> wait_for_answer(HttpRequest& rq, const std::string& url,
                                     const std::atomic<bool>& stop, int timeout_seconds) {
  // The steady clock keeps the time-out unaffected by changes to the system time.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeout_seconds);
  while (rq.readyState() != HttpRequest::kDone) {
    // Tested before the deadline, so a stop that coincides with a time-out is reported as stopped.
    // Both paths abort the request before returning.
    if (stop.load()) {
      rq.abort();
      return transfer_error(transfer_at(url, TransferFault::stopped));
    }
    if (std::chrono::steady_clock::now() > deadline) {
      rq.abort();
      TransferProblem p = transfer_at(url, TransferFault::timed_out);
      p.seconds = timeout_seconds;
      return transfer_error(std::move(p));
    }
    rq.waitForResponse(1);
  }
  return std::nullopt;
}

// A transfer that ended without a whole answer, as its problem.
Error cut_transfer(const HttpRequest& rq, const std::string& url) {
  TransferProblem p = rq.transferProblem();
  p.address = url;
  return transfer_error(std::move(p));
}

}  // namespace

// Sends the known validators and sorts the answer: 304 is not_modified, a plain text 200 is
// changed, an unacceptable list is refused, and the rest is failed. Body and validators are filled
// in only for changed.
ListAnswer conditional_get(HttpRequest& rq, const std::string& url, const ListValidators& known,
                           const std::atomic<bool>& stop, int timeout_seconds) {
  using Kind = ListAnswer::Kind;
  ListAnswer answer;
  auto failed = [&answer](Kind kind, Error why) {
    answer.kind = kind;
    answer.why = std::move(why);
    return answer;
  };
  rq.open("GET", url, true);
  // Only what was cleaned when it was kept is ever sent back.
  if (const std::string etag = clean_validator(known.etag); !etag.empty())
    rq.setRequestHeader("If-None-Match", etag);
  if (const std::string date = clean_validator(known.last_modified); !date.empty())
    rq.setRequestHeader("If-Modified-Since", date);
  rq.setRequestHeader("Accept", "text/plain");
  rq.setBodyPolicy({static_cast<std::size_t>(kDrawListMaxBytes), 200});
  rq.send();
  if (auto why = wait_for_answer(rq, url, stop, timeout_seconds))
    return failed(Kind::failed, std::move(*why));
  // The status is read only after a complete transfer. Too large counts as refused because the
  // list itself is at fault; the other ends are transfer failures.
  switch (rq.transferEnd()) {
    case TransferEnd::complete: break;
    case TransferEnd::too_large:
      return failed(Kind::refused,
                    draw_list_error({DrawListFault::too_large, url, kDrawListMaxBytes}));
    case TransferEnd::out_of_memory:
    case TransferEnd::cut_off:
    case TransferEnd::no_answer: return failed(Kind::failed, cut_transfer(rq, url));
  }
  const int status = rq.status();
  if (status == 304) {
    answer.kind = Kind::not_modified;
    return answer;
  }
  // Any other status fails, other 2xx codes included: a 206 would carry only part of a list.
  if (status != 200) {
    TransferProblem p = transfer_at(url, TransferFault::http_status);
    p.status = status;
    return failed(Kind::failed, transfer_error(std::move(p)));
  }
  if (!is_plain_text_list(rq.responseBody()))
    return failed(Kind::refused, draw_list_error({DrawListFault::not_plain_text, url}));
  answer.kind = Kind::changed;
  // Taken into the answer now, since the caller uses the same request again for the signature.
  answer.body = rq.responseBody();
  answer.validators.etag = clean_validator(rq.getResponseHeader("ETag"));
  answer.validators.last_modified = clean_validator(rq.getResponseHeader("Last-Modified"));
  return answer;
}

// Sends no validators, so a 304 is not expected and counts as a failure like any status but 200.
// An oversized answer is a TransferProblem here, not a DrawListProblem.
Result<std::string> get_signature(HttpRequest& rq, const std::string& url,
                                  const std::atomic<bool>& stop, int timeout_seconds) {
  rq.open("GET", url, true);
  rq.setBodyPolicy({static_cast<std::size_t>(kSignatureFetchMaxBytes), 200});
  rq.send();
  if (auto why = wait_for_answer(rq, url, stop, timeout_seconds)) return std::move(*why);
  switch (rq.transferEnd()) {
    case TransferEnd::complete: break;
    case TransferEnd::too_large: {
      TransferProblem p = transfer_at(url, TransferFault::too_large);
      p.limit = kSignatureFetchMaxBytes;
      return transfer_error(std::move(p));
    }
    case TransferEnd::out_of_memory:
    case TransferEnd::cut_off:
    case TransferEnd::no_answer: return cut_transfer(rq, url);
  }
  if (rq.status() != 200) {
    TransferProblem p = transfer_at(url, TransferFault::http_status);
    p.status = rq.status();
    return transfer_error(std::move(p));
  }
  return rq.responseBody();
}

// Each name must pass valid_list_name(), or its validators would be neither written nor read and
// the list would be fetched whole every time.
std::vector<PublishedDrawList> published_draw_lists(const std::string& vendor_host) {
  return {{"3d", "http://" + vendor_host + "/qmtdata/draws-3d.txt"},
          {"pl3", "http://" + vendor_host + "/qmtdata/draws-pl3.txt"}};
}

// Leaves the request factory, the time-out and `only` at their defaults.
DrawListConfig draw_list_config(const Settings& settings,
                                const std::filesystem::path& data_folder) {
  DrawListConfig c;
  c.enabled = setting_on(settings, SettingKey::draw_updates);
  c.vendor_host = settings.get(SettingKey::vendor_host);
  c.public_key_hex = settings.get(SettingKey::update_public_key);
  c.state_file = data_folder / kListStateFileName;
  return c;
}

// One list's failure does not end the run; its report says why and the next list is still asked
// for. Lists left out by `only` or by a stop get no report.
std::vector<ListReport> update_draw_lists(const DrawListConfig& config, const DrawListSink& sink,
                                          const std::atomic<bool>& stop) {
  std::vector<ListReport> reports;
  if (!config.enabled || config.vendor_host.empty() || stop.load() || !sink) return reports;
  // An empty std::function would throw when called, hence the test first.
  const auto request = config.requests ? config.requests() : nullptr;
  if (!request) return reports;  // no transfers to be had (no libcurl): as when offline
  ListStates states = read_list_states(config.state_file);
  bool states_changed = false;
  for (const PublishedDrawList& list : published_draw_lists(config.vendor_host)) {
    if (stop.load()) break;
    if (!config.only.empty() && list.name != config.only) continue;
    ListReport report;
    report.name = list.name;
    // The lookup adds an empty entry for a list not seen before; that sends no validators, and
    // list_states_text() writes no line for it.
    const ListAnswer answer =
        conditional_get(*request, list.url, states[list.name], stop, config.timeout_seconds);
    switch (answer.kind) {
      case ListAnswer::Kind::not_modified:
        report.outcome = ListReport::Outcome::not_modified;
        break;
      case ListAnswer::Kind::refused:
      case ListAnswer::Kind::failed:
        report.outcome = answer.kind == ListAnswer::Kind::refused ? ListReport::Outcome::refused
                                                                  : ListReport::Outcome::failed;
        report.problem = answer.why;
        if (report.problem) report.message = report.problem->message;
        break;
      case ListAnswer::Kind::changed: {
        // Merged only when the vendor signed it: the signature beside it.
        const FetchedSignature signature = fetched_signature(
            get_signature(*request, list.url + kSignatureSuffix, stop, config.timeout_seconds));
        if (const Result<Done> signed_by_vendor = check_published(
                answer.body, signature, config.public_key_hex, SignedFile::draw_list, list.url);
            !signed_by_vendor) {
          // A SignatureProblem means the list was refused; another error, such as a signature that
          // could not be fetched, counts as failed and may pass next time.
          report.outcome = signed_by_vendor.error().problem_as<SignatureProblem>()
                               ? ListReport::Outcome::refused
                               : ListReport::Outcome::failed;
          report.problem = signed_by_vendor.error();
          report.message = signed_by_vendor.error().message;
          break;
        }
        const Result<std::string> taken = sink(list.name, answer.body);
        if (!taken) {
          report.outcome = ListReport::Outcome::refused;
          report.problem = taken.error();
          report.message = taken.error().message;
          break;
        }
        report.outcome = ListReport::Outcome::merged;
        report.message = *taken;
        // Recorded only after the sink succeeded. Recorded earlier, a list that was not merged
        // would be answered with 304 next time and its draws would stay missing.
        states[list.name] = answer.validators;
        states_changed = true;
        break;
      }
    }
    reports.push_back(std::move(report));
  }
  // Written once after the loop, which a stop also leaves through here, so lists merged before the
  // stop keep their validators.
  if (states_changed) {
    // A state that cannot be written only costs a whole list next time.
    (void)write_list_states(config.state_file, states);
  }
  return reports;
}

// The configuration is taken by value, so pointing state_file at the store's folder does not touch
// the caller's copy.
StoreUpdate update_store_lists(DrawListConfig config, const std::filesystem::path& store,
                               const StoreMerger& merge, const std::atomic<bool>& stop) {
  config.state_file = store.parent_path() / kListStateFileName;
  std::error_code ec;
  // With the store gone, old validators would bring 304 answers and leave the new store empty.
  // They are kept when the existence check itself fails, as the store may still be there.
  if (!std::filesystem::exists(store, ec) && !ec) std::filesystem::remove(config.state_file, ec);
  StoreUpdate update;
  // Captures by reference, which holds because the sink is used only during the
  // update_draw_lists() call below.
  const DrawListSink sink = [&merge, &update](const std::string& name,
                                              std::string_view body) -> Result<std::string> {
    Result<StoreMerge> merged = merge(name, body);
    if (!merged) return merged.error();
    // If 3d gains 2 draws and pl3 gains 0, `arrived` holds the 3d summary alone, while both
    // summaries still reach the reports.
    if (merged->added > 0) update.arrived += (update.arrived.empty() ? "" : "\n") + merged->summary;
    return merged->summary;
  };
  update.reports = update_draw_lists(config, sink, stop);
  return update;
}

}  // namespace numsieve::online
