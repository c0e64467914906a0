// Reachability check of the vendor's server: an ICMP echo with a time-out,
// and beside it a TCP connection to the server's HTTP port.
//
// The echo needs an ICMP socket. Linux grants a datagram ICMP socket only to
// the groups in net.ipv4.ping_group_range and a raw one only with
// CAP_NET_RAW; an ordinary user often has neither, and many networks drop
// echo requests. So the echo and a TCP connection run side by side within
// the one time-out, and whichever answers first decides: a server that takes
// HTTP requests is never reported as down. IPv6 addresses (bracketed in
// vendor_host) are checked by the TCP connection alone.
//
// Name resolution runs on a thread of its own and counts against the same
// time-out: a resolver that never answers costs the time-out, not more.
// Still blocking: callers keep it off the window thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "common/result.h"

namespace numsieve::online {

// Round-trip time in ms (0 for under a millisecond), or an error with its
// TransferProblem (no_reply, cannot_resolve, bad_port) when there is no
// answer within `timeout_ms`, the name cannot be resolved or the port is bad.
// `host` may carry a ":port": the echo ignores it, the TCP fallback uses it
// (80 otherwise).
Result<int32_t> ping(const std::string& host, int32_t timeout_ms);

enum class EchoResult { replied, no_reply, no_socket };

// The ICMP echo alone, to an IPv4 address in dotted form. `rtt_ms` is set
// on a reply. no_socket means neither kind of ICMP socket is allowed.
EchoResult icmp_echo(const std::string& ipv4, int32_t timeout_ms, int32_t& rtt_ms);

// The TCP fallback alone: connect time in ms, or -1.
int32_t tcp_connect_time(const std::string& ipv4, uint16_t port, int32_t timeout_ms);

// Name resolution to a dotted IPv4 address; "" when it fails.
std::string resolve_ipv4(const std::string& name);

// Name resolution to a numeric address (IPv4 dotted or IPv6 text, IPv4
// preferred), waiting at most `timeout_ms`; "" when it fails or takes longer.
// `resolver` stands in for getaddrinfo in tests (it may block for ever).
using Resolver = std::function<std::string(const std::string& name)>;
std::string resolve_address(const std::string& name, int32_t timeout_ms,
                            const Resolver& resolver = {});

// The TCP connection alone to a numeric IPv4 or IPv6 address: connect time in
// ms, or -1.
int32_t tcp_connect_time_any(const std::string& address, uint16_t port, int32_t timeout_ms);

// ping() with the resolver given (tests).
Result<int32_t> ping_with(const std::string& host, int32_t timeout_ms, const Resolver& resolver);

}  // namespace numsieve::online
