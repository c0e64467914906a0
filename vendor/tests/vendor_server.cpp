#include "vendor_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace numsieve::vendor {

namespace {

// Binding to port 0 lets the kernel choose, and getsockname reads the choice back. The socket is
// closed again so that nginx can bind the port. Returns 0 on failure.
int free_loopback_port() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  int port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
    port = ntohs(addr.sin_port);
  ::close(fd);
  return port;
}

// Single-quoted for the shell; the paths come from the build, not from users.
std::string shell_quoted(const std::string& s) {
  std::string q = "'";
  // A quote inside the text closes the string, adds an escaped quote and reopens it: a'b becomes
  // 'a'\''b'.
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

}  // namespace

bool nginx_available() {
  return ::access("/usr/sbin/nginx", X_OK) == 0 ||
         std::system("command -v nginx >/dev/null 2>&1") == 0;
}

VendorServer::VendorServer(const std::string& script, const std::string& daynews_tool,
                           const std::string& today)
    : script_(script) {
  std::string tmpl = (std::filesystem::temp_directory_path() / "numsieve-vendor-XXXXXX").string();
  if (!::mkdtemp(tmpl.data())) {
    error_ = "cannot make a temporary folder";
    return;
  }
  root_ = tmpl;
  port_ = free_loopback_port();
  std::string cmd = "bash " + shell_quoted(script) + " start --background --root " +
                    shell_quoted(root_.string()) + " --port " + std::to_string(port_) +
                    " --daynews-tool " + shell_quoted(daynews_tool);
  if (!today.empty()) cmd += " --today " + shell_quoted(today);
  // Error output joins the pipe, so it ends up in error_.
  cmd += " 2>&1";
  FILE* out = ::popen(cmd.c_str(), "r");
  if (!out) {
    error_ = "cannot run " + script;
    return;
  }
  char line[512];
  while (std::fgets(line, sizeof line, out)) {
    const std::string text = line;
    // "pid=123" gives 123; other lines are kept in error_, even when the start succeeds.
    if (text.rfind("pid=", 0) == 0)
      pid_ = std::strtol(text.c_str() + 4, nullptr, 10);
    else
      error_ += text;
  }
  // A failed script overrides a pid it printed earlier.
  if (::pclose(out) != 0) pid_ = 0;
}

bool VendorServer::publish_draws(const std::string& today) const {
  const std::string cmd = "bash " + shell_quoted(script_) + " draws --root " +
                          shell_quoted(root_.string()) + " --today " + shell_quoted(today);
  return std::system(cmd.c_str()) == 0;
}

online::Settings VendorServer::client_settings() const {
  online::Settings settings;
  (void)settings.load_existing(client_settings_file());
  return settings;
}

VendorServer::~VendorServer() {
  if (pid_ > 0) {
    const std::string cmd = "bash " + shell_quoted(script_) + " stop --root " +
                            shell_quoted(root_.string()) + " >/dev/null 2>&1";
    // If the script cannot stop it, SIGQUIT asks nginx itself to shut down gracefully.
    if (std::system(cmd.c_str()) != 0) ::kill(static_cast<pid_t>(pid_), SIGQUIT);
  }
  std::error_code ec;
  if (!root_.empty()) std::filesystem::remove_all(root_, ec);
}

}  // namespace numsieve::vendor
