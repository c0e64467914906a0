#include "online/ping.h"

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

#include "online/settings.h"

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

EchoResult icmp_echo(const std::string& ipv4, int32_t timeout_ms, int32_t& rtt_ms) {
  bool raw = false;
  int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP);
  if (fd < 0) {
    fd = ::socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP);
    raw = true;
  }
  if (fd < 0) return EchoResult::no_socket;

  // On a datagram socket the kernel puts its own identifier in; on a raw one
  // ours is kept and used to tell our reply from other processes' traffic.
  const uint16_t id = static_cast<uint16_t>(::getpid() & 0xFFFF);
  const uint16_t seq = static_cast<uint16_t>(std::rand() & 0xFFFF);
  uint8_t packet[8 + 32] = {};
  packet[0] = ICMP_ECHO;
  packet[4] = static_cast<uint8_t>(id >> 8);
  packet[5] = static_cast<uint8_t>(id);
  packet[6] = static_cast<uint8_t>(seq >> 8);
  packet[7] = static_cast<uint8_t>(seq);
  for (size_t i = 8; i < sizeof packet; ++i) packet[i] = static_cast<uint8_t>(i);
  const uint16_t sum = checksum(packet, sizeof packet);
  packet[2] = static_cast<uint8_t>(sum >> 8);
  packet[3] = static_cast<uint8_t>(sum);

  const sockaddr_in to = make_addr(ipv4, 0);
  const auto t0 = Clock::now();
  if (::sendto(fd, packet, sizeof packet, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to) <
      0) {
    ::close(fd);
    return EchoResult::no_reply;
  }
  EchoResult result = EchoResult::no_reply;
  for (;;) {
    const int32_t left = timeout_ms - ms_since(t0);
    if (left <= 0) break;
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, left) <= 0) break;
    uint8_t buf[1500];
    sockaddr_in from{};
    socklen_t from_len = sizeof from;
    const ssize_t n =
        ::recvfrom(fd, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&from), &from_len);
    if (n <= 0) continue;
    size_t off = 0;
    if (raw)
      off = static_cast<size_t>(buf[0] & 0x0F) * 4;  // a raw socket hands over the IP header too
    if (static_cast<size_t>(n) < off + 8) continue;
    const uint8_t* icmp = buf + off;
    // On loopback a raw socket also sees our own request (type 8): skip it.
    if (icmp[0] != ICMP_ECHOREPLY) continue;
    if (from.sin_addr.s_addr != to.sin_addr.s_addr) continue;
    if ((icmp[6] << 8 | icmp[7]) != seq) continue;
    if (raw && (icmp[4] << 8 | icmp[5]) != id) continue;
    rtt_ms = ms_since(t0);
    result = EchoResult::replied;
    break;
  }
  ::close(fd);
  return result;
}

int32_t tcp_connect_time(const std::string& ipv4, uint16_t port, int32_t timeout_ms) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return -1;
  const sockaddr_in to = make_addr(ipv4, port);
  const auto t0 = Clock::now();
  int32_t result = -1;
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0) {
    result = ms_since(t0);
  } else if (errno == EINPROGRESS) {
    pollfd p{fd, POLLOUT, 0};
    if (::poll(&p, 1, timeout_ms) == 1) {
      int err = 0;
      socklen_t len = sizeof err;
      if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) == 0 && err == 0)
        result = ms_since(t0);
    }
  }
  ::close(fd);
  return result;
}

Result<int32_t> ping(const std::string& host, int32_t timeout_ms) {
  const auto no_reply = [&host] { return Error{ErrorCode::network, "no reply from " + host}; };
  const HostPort hp = split_host_port(host);
  const auto t0 = Clock::now();
  const std::string ip = resolve_ipv4(hp.host);
  if (ip.empty()) return Error{ErrorCode::network, "cannot resolve " + hp.host};
  const int32_t left = timeout_ms - ms_since(t0);
  if (left <= 0) return no_reply();
  int32_t rtt = -1;
  switch (icmp_echo(ip, left, rtt)) {
    case EchoResult::replied: return rtt;
    case EchoResult::no_reply: return no_reply();
    case EchoResult::no_socket: break;
  }
  const long port = hp.port.empty() ? 80 : std::strtol(hp.port.c_str(), nullptr, 10);
  if (port < 1 || port > 65535) return Error{ErrorCode::input, "bad port in " + host};
  const int32_t connect_ms = tcp_connect_time(ip, static_cast<uint16_t>(port), left);
  if (connect_ms < 0) return no_reply();
  return connect_ms;
}

}  // namespace numsieve::online
