#pragma once
// The few socket calls the tests' loopback server makes, with a Linux and a
// Windows (Winsock) half: test_socket_posix.cpp / test_socket_windows.cpp.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

namespace numsieve::online::testing::sockets {

using Socket = std::intptr_t;
inline constexpr Socket kNoSocket = -1;

// A socket listening on 127.0.0.1 (or ::1) on a free port (`port` gets it);
// kNoSocket when none can be had.
Socket listen_on_loopback(uint16_t& port, bool ipv6 = false);
// Whether something can be read (or a connection taken) within `timeout_ms`.
bool readable(Socket s, int timeout_ms);
Socket accept_connection(Socket listener);
// Bytes received (0 at the end, negative on failure).
long receive(Socket s, char* buf, std::size_t size);
// Every byte sent; false on failure, or once `*stop` is set while the peer
// takes nothing more (a client that stopped reading cannot hold the server).
bool send_all(Socket s, const std::string& data, const std::atomic<bool>* stop = nullptr);
// Ends the sending side, then closes.
void finish(Socket s);
void close_socket(Socket s);

}  // namespace numsieve::online::testing::sockets
