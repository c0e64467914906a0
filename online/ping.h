// Reachability check of the vendor's server: an ICMP echo with a time-out.
//
// The echo needs an ICMP socket. Linux grants a datagram ICMP socket only to
// the groups in net.ipv4.ping_group_range and a raw one only with
// CAP_NET_RAW; an ordinary user often has neither. Then the check falls back
// to a TCP connection to the server's HTTP port within the same time-out, so
// that a reachable server is never reported as down.
#pragma once

#include <cstdint>
#include <string>

#include "common/result.h"

namespace numsieve::online {

// Round-trip time in ms (0 for under a millisecond), or a network error when
// there is no answer within `timeout_ms` or the name cannot be resolved.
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

}  // namespace numsieve::online
