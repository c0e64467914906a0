#include "online/ping.h"

// The reachability check on Windows: the system's ICMP echo (IcmpSendEcho2,
// which needs no privilege) and a non-blocking Winsock connection, waited for
// together on their two events.

#include <winsock2.h>
#include <ws2tcpip.h>

#include <windows.h>

#include <iphlpapi.h>

#include <icmpapi.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <system_error>
#include <thread>
#include <vector>

#include "online/ping_system.h"

namespace numsieve::online {

namespace {

using Clock = std::chrono::steady_clock;

int32_t ms_since(Clock::time_point t0) {
  return static_cast<int32_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t0).count());
}

// Winsock, started once per process and left running.
bool winsock() {
  static const bool started = [] {
    WSADATA data;
    return ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
  }();
  return started;
}

bool ipv4_of(const std::string& text, IN_ADDR& out) {
  return winsock() && ::inet_pton(AF_INET, text.c_str(), &out) == 1;
}

struct Handle {
  HANDLE h = nullptr;
  ~Handle() {
    if (h && h != INVALID_HANDLE_VALUE) ::CloseHandle(h);
  }
};

// What an echo request in flight writes into: the system fills `reply` and
// signals `done` when the request ends (a reply or its own time-out), which
// may be after the caller has stopped waiting.
struct EchoRequest {
  HANDLE icmp = INVALID_HANDLE_VALUE;
  Handle done;
  std::vector<unsigned char> reply;
  ~EchoRequest() {
    if (icmp != INVALID_HANDLE_VALUE) ::IcmpCloseHandle(icmp);
  }
};

// One echo request, its reply signalled on `done`. A request still in flight
// when the caller is done with it is handed to a thread of its own that
// waits for its end before the reply buffer goes (the system would write
// into freed memory otherwise).
struct Echo {
  EchoRequest* request = new EchoRequest;
  HANDLE& icmp = request->icmp;
  Handle& done = request->done;
  std::vector<unsigned char>& reply = request->reply;
  bool pending = false;
  Echo() = default;
  Echo(const Echo&) = delete;
  Echo& operator=(const Echo&) = delete;
  ~Echo() {
    if (pending && ::WaitForSingleObject(done.h, 0) != WAIT_OBJECT_0) {
      try {
        std::thread([r = request] {
          ::WaitForSingleObject(r->done.h, INFINITE);
          delete r;
        }).detach();
        return;
      } catch (const std::system_error&) {
        ::WaitForSingleObject(done.h, INFINITE);
      }
    }
    delete request;
  }
};

// Sends one echo request; false when the system gives no ICMP handle or the
// request cannot be sent.
bool start_echo(Echo& echo, const IN_ADDR& to, int32_t timeout_ms) {
  echo.icmp = ::IcmpCreateFile();
  if (echo.icmp == INVALID_HANDLE_VALUE) return false;
  echo.done.h = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (!echo.done.h) return false;
  char data[32];
  for (std::size_t i = 0; i < sizeof data; ++i) data[i] = static_cast<char>(i + 8);
  echo.reply.assign(sizeof(ICMP_ECHO_REPLY) + sizeof data + 8 + 64, 0);
  const DWORD rc =
      ::IcmpSendEcho2(echo.icmp, echo.done.h, nullptr, nullptr, to.S_un.S_addr, data, sizeof data,
                      nullptr, echo.reply.data(), static_cast<DWORD>(echo.reply.size()),
                      static_cast<DWORD>(timeout_ms > 0 ? timeout_ms : 1));
  if (rc != 0) {  // answered at once
    ::SetEvent(echo.done.h);
    echo.pending = true;
    return true;
  }
  echo.pending = ::GetLastError() == ERROR_IO_PENDING;
  return echo.pending;
}

bool echo_replied(Echo& echo) {
  if (::IcmpParseReplies(echo.reply.data(), static_cast<DWORD>(echo.reply.size())) == 0)
    return false;
  const auto* r = reinterpret_cast<const ICMP_ECHO_REPLY*>(echo.reply.data());
  return r->Status == IP_SUCCESS;
}

// A non-blocking connection whose end is signalled on `done`.
struct Connection {
  SOCKET s = INVALID_SOCKET;
  WSAEVENT done = WSA_INVALID_EVENT;
  bool connected = false;
  ~Connection() {
    if (s != INVALID_SOCKET) ::closesocket(s);
    if (done != WSA_INVALID_EVENT) ::WSACloseEvent(done);
  }
};

bool start_connect(Connection& c, const std::string& address, uint16_t port) {
  if (!winsock()) return false;
  sockaddr_storage to{};
  int len = 0;
  auto* v4 = reinterpret_cast<sockaddr_in*>(&to);
  auto* v6 = reinterpret_cast<sockaddr_in6*>(&to);
  if (::inet_pton(AF_INET, address.c_str(), &v4->sin_addr) == 1) {
    v4->sin_family = AF_INET;
    v4->sin_port = ::htons(port);
    len = sizeof *v4;
  } else if (::inet_pton(AF_INET6, address.c_str(), &v6->sin6_addr) == 1) {
    v6->sin6_family = AF_INET6;
    v6->sin6_port = ::htons(port);
    len = sizeof *v6;
  } else {
    return false;
  }
  c.s =
      ::WSASocketW(to.ss_family, SOCK_STREAM, IPPROTO_TCP, nullptr, 0, WSA_FLAG_NO_HANDLE_INHERIT);
  if (c.s == INVALID_SOCKET) return false;
  c.done = ::WSACreateEvent();
  // Also makes the socket non-blocking.
  if (c.done == WSA_INVALID_EVENT || ::WSAEventSelect(c.s, c.done, FD_CONNECT) != 0) return false;
  if (::connect(c.s, reinterpret_cast<const sockaddr*>(&to), len) == 0) {
    c.connected = true;
    return true;
  }
  return ::WSAGetLastError() == WSAEWOULDBLOCK;
}

// After its event: whether the connection was made.
bool connect_succeeded(Connection& c) {
  WSANETWORKEVENTS events{};
  if (::WSAEnumNetworkEvents(c.s, c.done, &events) != 0) return false;
  return (events.lNetworkEvents & FD_CONNECT) && events.iErrorCode[FD_CONNECT_BIT] == 0;
}

}  // namespace

namespace ping_system {

bool is_numeric_address(const std::string& text) {
  if (!winsock()) return false;
  IN_ADDR a4{};
  IN6_ADDR a6{};
  return ::inet_pton(AF_INET, text.c_str(), &a4) == 1 ||
         ::inet_pton(AF_INET6, text.c_str(), &a6) == 1;
}

bool is_ipv6_address(const std::string& text) {
  IN6_ADDR a6{};
  return winsock() && ::inet_pton(AF_INET6, text.c_str(), &a6) == 1;
}

std::string system_resolve(const std::string& name) {
  if (!winsock()) return {};
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* res = nullptr;
  if (::getaddrinfo(name.c_str(), nullptr, &hints, &res) != 0 || !res) return {};
  // IPv4 first: the echo can only go there.
  const addrinfo* pick = res;
  for (const addrinfo* a = res; a; a = a->ai_next)
    if (a->ai_family == AF_INET) {
      pick = a;
      break;
    }
  char text[INET6_ADDRSTRLEN] = {};
  if (pick->ai_family == AF_INET)
    ::inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(pick->ai_addr)->sin_addr, text,
                sizeof text);
  else if (pick->ai_family == AF_INET6)
    ::inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(pick->ai_addr)->sin6_addr, text,
                sizeof text);
  ::freeaddrinfo(res);
  return text;
}

bool echo_or_connect(const std::string& address, uint16_t port, int32_t timeout_ms) {
  const auto t0 = Clock::now();
  if (timeout_ms <= 0) return false;
  Echo echo;
  IN_ADDR v4{};
  bool echoing = ipv4_of(address, v4) && start_echo(echo, v4, timeout_ms);
  Connection tcp;
  bool connecting = start_connect(tcp, address, port);
  if (connecting && tcp.connected) return true;
  while (echoing || connecting) {
    const int32_t left = timeout_ms - ms_since(t0);
    if (left <= 0) return false;
    HANDLE events[2];
    DWORD n = 0;
    const DWORD echo_index = echoing ? n : MAXDWORD;
    if (echoing) events[n++] = echo.done.h;
    const DWORD tcp_index = connecting ? n : MAXDWORD;
    if (connecting) events[n++] = tcp.done;
    const DWORD w = ::WaitForMultipleObjects(n, events, FALSE, static_cast<DWORD>(left));
    if (w == WAIT_TIMEOUT || w == WAIT_FAILED) return false;
    const DWORD which = w - WAIT_OBJECT_0;
    if (which == echo_index) {
      if (echo_replied(echo)) return true;
      echoing = false;  // no reply (unreachable, or its own time-out): the connection may answer
      continue;
    }
    if (which == tcp_index) {
      if (connect_succeeded(tcp)) return true;
      connecting = false;  // refused: the echo may still answer
    }
  }
  return false;
}

}  // namespace ping_system

std::string resolve_ipv4(const std::string& name) {
  IN_ADDR probe{};
  if (ipv4_of(name, probe)) return name;  // already dotted
  if (!winsock()) return {};
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* res = nullptr;
  if (::getaddrinfo(name.c_str(), nullptr, &hints, &res) != 0 || !res) return {};
  char text[INET_ADDRSTRLEN] = {};
  ::inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(res->ai_addr)->sin_addr, text, sizeof text);
  ::freeaddrinfo(res);
  return text;
}

EchoResult icmp_echo(const std::string& ipv4, int32_t timeout_ms, int32_t& rtt_ms) {
  const auto t0 = Clock::now();
  IN_ADDR to{};
  if (!ipv4_of(ipv4, to)) return EchoResult::no_reply;
  Echo echo;
  if (!start_echo(echo, to, timeout_ms)) {
    return echo.icmp == INVALID_HANDLE_VALUE ? EchoResult::no_socket : EchoResult::no_reply;
  }
  const int32_t left = std::max<int32_t>(timeout_ms - ms_since(t0), 0);
  if (::WaitForSingleObject(echo.done.h, static_cast<DWORD>(left)) != WAIT_OBJECT_0 ||
      !echo_replied(echo))
    return EchoResult::no_reply;
  rtt_ms = ms_since(t0);
  return EchoResult::replied;
}

int32_t tcp_connect_time_any(const std::string& address, uint16_t port, int32_t timeout_ms) {
  const auto t0 = Clock::now();
  Connection tcp;
  if (!start_connect(tcp, address, port)) return -1;
  if (tcp.connected) return ms_since(t0);
  if (::WaitForSingleObject(tcp.done, static_cast<DWORD>(std::max<int32_t>(timeout_ms, 0))) !=
          WAIT_OBJECT_0 ||
      !connect_succeeded(tcp))
    return -1;
  return ms_since(t0);
}

}  // namespace numsieve::online
