#include "online/ping.h"

// The reachability check on Linux and other POSIX systems: an ICMP socket
// (datagram where the system grants one, else raw) and a non-blocking TCP
// connection, waited for together with poll.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "online/ping_system.h"

namespace numsieve::online {

namespace {

using Clock = std::chrono::steady_clock;

int32_t ms_since(Clock::time_point t0) {
  return static_cast<int32_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t0).count());
}

uint16_t checksum(const uint8_t* data, size_t len) {
  uint32_t sum = 0;
  for (size_t i = 0; i + 1 < len; i += 2) sum += static_cast<uint32_t>(data[i] << 8 | data[i + 1]);
  if (len & 1) sum += static_cast<uint32_t>(data[len - 1] << 8);
  while (sum >> 16) sum = (sum & 0xFFFF) + (sum >> 16);
  return static_cast<uint16_t>(~sum);
}

sockaddr_in make_addr(const std::string& ipv4, uint16_t port) {
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(port);
  inet_pton(AF_INET, ipv4.c_str(), &addr.sin_addr);
  return addr;
}

}  // namespace

std::string resolve_ipv4(const std::string& name) {
  in_addr probe{};
  if (inet_pton(AF_INET, name.c_str(), &probe) == 1) return name;  // already dotted
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* res = nullptr;
  if (getaddrinfo(name.c_str(), nullptr, &hints, &res) != 0 || !res) return {};
  char text[INET_ADDRSTRLEN] = {};
  inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(res->ai_addr)->sin_addr, text, sizeof text);
  freeaddrinfo(res);
  return text;
}

namespace {

// One echo request in flight on an ICMP socket.
struct EchoProbe {
  int fd = -1;
  bool raw = false;
  uint16_t id = 0;
  uint16_t seq = 0;
  sockaddr_in to{};
};

// Opens an ICMP socket and sends one echo request; fd -1 when no socket is
// allowed (no_socket) or the request cannot be sent (sent = false).
EchoProbe send_echo(const std::string& ipv4, bool& sent) {
  EchoProbe probe;
  sent = false;
  probe.fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, IPPROTO_ICMP);
  if (probe.fd < 0) {
    probe.fd = ::socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC | SOCK_NONBLOCK, IPPROTO_ICMP);
    probe.raw = true;
  }
  if (probe.fd < 0) return probe;
  // On a datagram socket the kernel puts its own identifier in; on a raw one
  // ours is kept and used to tell our reply from other processes' traffic.
  probe.id = static_cast<uint16_t>(::getpid() & 0xFFFF);
  probe.seq = static_cast<uint16_t>(std::rand() & 0xFFFF);
  uint8_t packet[8 + 32] = {};
  packet[0] = ICMP_ECHO;
  packet[4] = static_cast<uint8_t>(probe.id >> 8);
  packet[5] = static_cast<uint8_t>(probe.id);
  packet[6] = static_cast<uint8_t>(probe.seq >> 8);
  packet[7] = static_cast<uint8_t>(probe.seq);
  for (size_t i = 8; i < sizeof packet; ++i) packet[i] = static_cast<uint8_t>(i);
  const uint16_t sum = checksum(packet, sizeof packet);
  packet[2] = static_cast<uint8_t>(sum >> 8);
  packet[3] = static_cast<uint8_t>(sum);
  probe.to = make_addr(ipv4, 0);
  sent = ::sendto(probe.fd, packet, sizeof packet, 0, reinterpret_cast<const sockaddr*>(&probe.to),
                  sizeof probe.to) >= 0;
  return probe;
}

// Reads what has arrived; true once our reply is among it.
bool read_echo_reply(const EchoProbe& probe) {
  for (;;) {
    uint8_t buf[1500];
    sockaddr_in from{};
    socklen_t from_len = sizeof from;
    const ssize_t n =
        ::recvfrom(probe.fd, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&from), &from_len);
    if (n <= 0) return false;  // nothing more for now
    size_t off = 0;
    if (probe.raw)
      off = static_cast<size_t>(buf[0] & 0x0F) * 4;  // a raw socket hands over the IP header too
    if (static_cast<size_t>(n) < off + 8) continue;
    const uint8_t* icmp = buf + off;
    // On loopback a raw socket also sees our own request (type 8): skip it.
    if (icmp[0] != ICMP_ECHOREPLY) continue;
    if (from.sin_addr.s_addr != probe.to.sin_addr.s_addr) continue;
    if ((icmp[6] << 8 | icmp[7]) != probe.seq) continue;
    if (probe.raw && (icmp[4] << 8 | icmp[5]) != probe.id) continue;
    return true;
  }
}

// Starts a non-blocking connection to a numeric IPv4 or IPv6 address; -1
// when it cannot even start. `connected` is set when it completed at once.
int start_connect(const std::string& address, uint16_t port, bool& connected) {
  connected = false;
  sockaddr_storage to{};
  socklen_t len = 0;
  auto* v4 = reinterpret_cast<sockaddr_in*>(&to);
  auto* v6 = reinterpret_cast<sockaddr_in6*>(&to);
  if (inet_pton(AF_INET, address.c_str(), &v4->sin_addr) == 1) {
    v4->sin_family = AF_INET;
    v4->sin_port = htons(port);
    len = sizeof *v4;
  } else if (inet_pton(AF_INET6, address.c_str(), &v6->sin6_addr) == 1) {
    v6->sin6_family = AF_INET6;
    v6->sin6_port = htons(port);
    len = sizeof *v6;
  } else {
    return -1;
  }
  const int fd = ::socket(to.ss_family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return -1;
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&to), len) == 0) {
    connected = true;
  } else if (errno != EINPROGRESS) {
    ::close(fd);
    return -1;
  }
  return fd;
}

bool connect_succeeded(int fd) {
  int err = 0;
  socklen_t len = sizeof err;
  return ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) == 0 && err == 0;
}

}  // namespace

namespace ping_system {

std::string system_resolve(const std::string& name) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* res = nullptr;
  if (getaddrinfo(name.c_str(), nullptr, &hints, &res) != 0 || !res) return {};
  // IPv4 first: the echo can only go there.
  const addrinfo* pick = res;
  for (const addrinfo* a = res; a; a = a->ai_next)
    if (a->ai_family == AF_INET) {
      pick = a;
      break;
    }
  char text[INET6_ADDRSTRLEN] = {};
  if (pick->ai_family == AF_INET)
    inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(pick->ai_addr)->sin_addr, text,
              sizeof text);
  else if (pick->ai_family == AF_INET6)
    inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(pick->ai_addr)->sin6_addr, text,
              sizeof text);
  freeaddrinfo(res);
  return text;
}

bool is_numeric_address(const std::string& text) {
  in_addr a4{};
  in6_addr a6{};
  return inet_pton(AF_INET, text.c_str(), &a4) == 1 || inet_pton(AF_INET6, text.c_str(), &a6) == 1;
}

bool is_ipv6_address(const std::string& text) {
  in6_addr a6{};
  return inet_pton(AF_INET6, text.c_str(), &a6) == 1;
}

// The echo (IPv4 only) and the connection side by side: the first answer decides.
bool echo_or_connect(const std::string& address, uint16_t port, int32_t timeout_ms) {
  const auto t0 = Clock::now();
  bool sent = false;
  EchoProbe probe;
  in_addr v4{};
  if (inet_pton(AF_INET, address.c_str(), &v4) == 1) probe = send_echo(address, sent);
  if (probe.fd >= 0 && !sent) {
    ::close(probe.fd);
    probe.fd = -1;
  }
  bool connected = false;
  int tcp = start_connect(address, port, connected);
  bool answered = connected;
  while (!connected && (tcp >= 0 || probe.fd >= 0)) {
    const int32_t left = timeout_ms - ms_since(t0);
    if (left <= 0) break;
    pollfd p[2] = {{tcp, POLLOUT, 0}, {probe.fd, POLLIN, 0}};  // a negative fd is skipped
    if (::poll(p, 2, left) <= 0) break;
    if (probe.fd >= 0 && (p[1].revents & POLLIN) && read_echo_reply(probe)) {
      answered = true;
      break;
    }
    if (tcp >= 0 && p[0].revents != 0) {
      if (connect_succeeded(tcp)) {
        answered = true;
        break;
      }
      ::close(tcp);  // refused: the echo may still answer
      tcp = -1;
    }
  }
  if (tcp >= 0) ::close(tcp);
  if (probe.fd >= 0) ::close(probe.fd);
  return answered;
}

}  // namespace ping_system

EchoResult icmp_echo(const std::string& ipv4, int32_t timeout_ms, int32_t& rtt_ms) {
  const auto t0 = Clock::now();
  bool sent = false;
  const EchoProbe probe = send_echo(ipv4, sent);
  if (probe.fd < 0) return EchoResult::no_socket;
  EchoResult result = EchoResult::no_reply;
  while (sent) {
    const int32_t left = timeout_ms - ms_since(t0);
    if (left <= 0) break;
    pollfd p{probe.fd, POLLIN, 0};
    if (::poll(&p, 1, left) <= 0) break;
    if (read_echo_reply(probe)) {
      rtt_ms = ms_since(t0);
      result = EchoResult::replied;
      break;
    }
  }
  ::close(probe.fd);
  return result;
}

int32_t tcp_connect_time_any(const std::string& address, uint16_t port, int32_t timeout_ms) {
  const auto t0 = Clock::now();
  bool connected = false;
  const int fd = start_connect(address, port, connected);
  if (fd < 0) return -1;
  int32_t result = connected ? ms_since(t0) : -1;
  if (!connected) {
    pollfd p{fd, POLLOUT, 0};
    if (::poll(&p, 1, timeout_ms) == 1 && connect_succeeded(fd)) result = ms_since(t0);
  }
  ::close(fd);
  return result;
}

}  // namespace numsieve::online
