/*
 * Carries out the loopback server's socket calls with Winsock. Winsock is started by the first
 * listen_on_loopback, so a listener has to be made before the other calls are of use. The
 * functions pass handles as the shared signed type and turn them back with raw just before each
 * system call. The caller owns each handle and closes it through finish or close_socket.
 */
#include "test_socket.h"

#include <winsock2.h>
#include <ws2tcpip.h>

namespace numsieve::online::testing::sockets {
namespace {

bool winsock() {
  // The static's initialiser runs once, even with several threads, and its result is kept: a
  // failed start is not tried again.
  static const bool started = [] {
    WSADATA data;
    return ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
  }();
  return started;
}

// Both types are as wide as a pointer, so a handle survives the round trip through Socket.
SOCKET raw(Socket s) { return static_cast<SOCKET>(s); }

}  // namespace

Socket listen_on_loopback(uint16_t& port, bool ipv6) {
  if (!winsock()) return kNoSocket;
  const int family = ipv6 ? AF_INET6 : AF_INET;
  const SOCKET s =
      ::WSASocketW(family, SOCK_STREAM, IPPROTO_TCP, nullptr, 0, WSA_FLAG_NO_HANDLE_INHERIT);
  sockaddr_storage a{};
  int len = 0;
  if (ipv6) {
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&a);
    v6->sin6_family = AF_INET6;
    v6->sin6_addr = in6addr_loopback;
    len = sizeof *v6;
  } else {
    auto* v4 = reinterpret_cast<sockaddr_in*>(&a);
    v4->sin_family = AF_INET;
    v4->sin_addr.s_addr = ::htonl(INADDR_LOOPBACK);
    len = sizeof *v4;
  }
  if (s == INVALID_SOCKET || ::bind(s, reinterpret_cast<sockaddr*>(&a), len) != 0 ||
      ::listen(s, 16) != 0) {
    if (s != INVALID_SOCKET) ::closesocket(s);
    return kNoSocket;
  }
  ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
  port = ::ntohs(ipv6 ? reinterpret_cast<sockaddr_in6*>(&a)->sin6_port
                      : reinterpret_cast<sockaddr_in*>(&a)->sin_port);
  return static_cast<Socket>(s);
}

bool readable(Socket s, int timeout_ms) {
  WSAPOLLFD p{raw(s), POLLRDNORM, 0};
  return ::WSAPoll(&p, 1, timeout_ms) == 1;
}

Socket accept_connection(Socket listener) {
  const SOCKET s = ::accept(raw(listener), nullptr, nullptr);
  return s == INVALID_SOCKET ? kNoSocket : static_cast<Socket>(s);
}

long receive(Socket s, char* buf, std::size_t size) {
  return ::recv(raw(s), buf, static_cast<int>(size), 0);
}

bool send_all(Socket s, const std::string& data, const std::atomic<bool>* stop) {
  // Without blocking: the socket buffers are small here, and a send blocked
  // on a client that keeps its connection but reads no more would never end.
  u_long non_blocking = 1;
  ::ioctlsocket(raw(s), FIONBIO, &non_blocking);
  size_t done = 0;
  while (done < data.size()) {
    const size_t left = data.size() - done;
    // Winsock takes the length as an int, so one call is given at most 1 << 30 bytes and the loop
    // sends the rest.
    const int n =
        ::send(raw(s), data.data() + done, static_cast<int>(left > 1 << 30 ? 1 << 30 : left), 0);
    if (n > 0) {
      done += static_cast<size_t>(n);
      continue;
    }
    if (n == 0 || ::WSAGetLastError() != WSAEWOULDBLOCK) return false;
    if (stop && stop->load()) return false;
    fd_set writable;
    FD_ZERO(&writable);
    FD_SET(raw(s), &writable);
    // 20000 microseconds, so `stop` is looked at again after at most about 20 ms.
    timeval wait{0, 20000};
    ::select(0, nullptr, &writable, nullptr, &wait);
  }
  return true;
}

void finish(Socket s) {
  ::shutdown(raw(s), SD_SEND);
  ::closesocket(raw(s));
}

void close_socket(Socket s) { ::closesocket(raw(s)); }

}  // namespace numsieve::online::testing::sockets
