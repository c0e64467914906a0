#pragma once
// What the reachability check asks of the system (ping_posix.cpp /
// ping_windows.cpp); ping.cpp holds what both share.

#include <cstdint>
#include <string>

namespace numsieve::online::ping_system {

// A numeric IPv4 or IPv6 address.
bool is_numeric_address(const std::string& text);

// An IPv6 address in text form.
bool is_ipv6_address(const std::string& text);

// getaddrinfo: a numeric address for `name`, IPv4 preferred; "" when it fails.
std::string system_resolve(const std::string& name);

// An ICMP echo (IPv4 only) and a TCP connection to `port` side by side;
// true when either answers within `timeout_ms`.
bool echo_or_connect(const std::string& address, uint16_t port, int32_t timeout_ms);

}  // namespace numsieve::online::ping_system
