#include "online/ping.h"

// What every platform shares of the reachability check: the name resolved
// within the time-out on a thread of its own, then the echo and the TCP
// connection of ping_system.h.

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include "online/ping_system.h"
#include "online/settings.h"
#include "online/transfer_problem.h"

namespace numsieve::online {

namespace {

using Clock = std::chrono::steady_clock;

int32_t ms_since(Clock::time_point t0) {
  return static_cast<int32_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t0).count());
}

}  // namespace

std::string resolve_address(const std::string& name, int32_t timeout_ms, const Resolver& resolver) {
  using ping_system::is_numeric_address;
  if (is_numeric_address(name)) return name;
  if (name.empty() || timeout_ms <= 0) return {};
  // The resolver may block far longer than the caller may wait (a DNS server
  // that never answers): it runs on a thread of its own, which is left to end
  // by itself when the time is up.
  struct Pending {
    std::mutex m;
    std::condition_variable cv;
    bool done = false;
    std::string address;
  };
  auto pending = std::make_shared<Pending>();
  try {
    std::thread([pending, name,
                 resolve = resolver ? resolver : Resolver(ping_system::system_resolve)] {
      std::string address = resolve(name);
      std::lock_guard lock(pending->m);
      pending->address = is_numeric_address(address) ? std::move(address) : std::string();
      pending->done = true;
      pending->cv.notify_all();
    }).detach();
  } catch (const std::system_error&) {
    return {};
  }
  std::unique_lock lock(pending->m);
  if (!pending->cv.wait_for(lock, std::chrono::milliseconds(timeout_ms),
                            [&] { return pending->done; }))
    return {};
  return pending->address;
}

Result<int32_t> ping(const std::string& host, int32_t timeout_ms) {
  return ping_with(host, timeout_ms, {});
}

int32_t tcp_connect_time(const std::string& ipv4, uint16_t port, int32_t timeout_ms) {
  return tcp_connect_time_any(ipv4, port, timeout_ms);
}

Result<int32_t> ping_with(const std::string& host, int32_t timeout_ms, const Resolver& resolver) {
  const auto problem = [](TransferFault fault, const std::string& address) {
    TransferProblem p;
    p.fault = fault;
    p.address = address;
    return transfer_error(std::move(p));
  };
  const auto no_reply = [&] { return problem(TransferFault::no_reply, host); };
  const HostPort hp = split_host_port(host);
  const long port = hp.port.empty() ? 80 : std::strtol(hp.port.c_str(), nullptr, 10);
  if (port < 1 || port > 65535) return problem(TransferFault::bad_port, host);
  const auto t0 = Clock::now();
  const std::string address = resolve_address(hp.host, timeout_ms, resolver);
  if (address.empty()) return problem(TransferFault::cannot_resolve, hp.host);
  if (!ping_system::echo_or_connect(address, static_cast<uint16_t>(port),
                                    timeout_ms - ms_since(t0)))
    return no_reply();
  return ms_since(t0);
}

}  // namespace numsieve::online
