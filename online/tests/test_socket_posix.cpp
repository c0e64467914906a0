/*
 * Carries out the loopback server's socket calls with POSIX descriptors. A caller gets a listener
 * and its port from listen_on_loopback, waits with readable, takes a connection, and ends it with
 * finish or close_socket. No state is kept between calls, so the caller owns each descriptor and
 * must close it once.
 */
#include "test_socket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace numsieve::online::testing::sockets {

Socket listen_on_loopback(uint16_t& port, bool ipv6) {
  const int family = ipv6 ? AF_INET6 : AF_INET;
  const int fd = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_storage a{};
  socklen_t len = 0;
  if (ipv6) {
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&a);
    v6->sin6_family = AF_INET6;
    v6->sin6_addr = in6addr_loopback;
    len = sizeof *v6;
  } else {
    auto* v4 = reinterpret_cast<sockaddr_in*>(&a);
    v4->sin_family = AF_INET;
    v4->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    len = sizeof *v4;
  }
  // The zeroed address leaves the port at 0, so bind picks a free one, which getsockname then
  // reads back. A failed socket call skips bind and listen.
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&a), len) != 0 || ::listen(fd, 16) != 0) {
    if (fd >= 0) ::close(fd);
    return kNoSocket;
  }
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  port = ntohs(ipv6 ? reinterpret_cast<sockaddr_in6*>(&a)->sin6_port
                    : reinterpret_cast<sockaddr_in*>(&a)->sin_port);
  return fd;
}

bool readable(Socket s, int timeout_ms) {
  pollfd p{static_cast<int>(s), POLLIN, 0};
  // A timeout gives 0 and an error -1, both told as false. A hang-up also counts as 1, and receive
  // then shows the end.
  return ::poll(&p, 1, timeout_ms) == 1;
}

Socket accept_connection(Socket listener) {
  const int fd = ::accept4(static_cast<int>(listener), nullptr, nullptr, SOCK_CLOEXEC);
  return fd < 0 ? kNoSocket : fd;
}

long receive(Socket s, char* buf, std::size_t size) {
  return static_cast<long>(::recv(static_cast<int>(s), buf, size, 0));
}

bool send_all(Socket s, const std::string& data, const std::atomic<bool>* stop) {
  size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::send(static_cast<int>(s), data.data() + done, data.size() - done,
                             MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n > 0) {
      done += static_cast<size_t>(n);
      continue;
    }
    if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) return false;
    // Looked at between waits of at most 20 ms, so a set flag ends a blocked send soon.
    if (stop && stop->load()) return false;
    pollfd p{static_cast<int>(s), POLLOUT, 0};
    ::poll(&p, 1, 20);
  }
  return true;
}

void finish(Socket s) {
  ::shutdown(static_cast<int>(s), SHUT_WR);
  ::close(static_cast<int>(s));
}

void close_socket(Socket s) { ::close(static_cast<int>(s)); }

}  // namespace numsieve::online::testing::sockets
