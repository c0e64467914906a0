// Runs the vendor stand-in (numsieve-vendor.sh) for a test or benchmark: a
// fresh site in a temporary folder, nginx on a free 127.0.0.1 port, stopped
// by its pid when the object goes.
#pragma once

#include <filesystem>
#include <string>

#include "online/settings.h"

namespace numsieve::vendor {

class VendorServer {
 public:
  // `today` ("YYYY-MM-DD", empty for the real date) dates the daily file.
  VendorServer(const std::string& script, const std::string& daynews_tool,
               const std::string& today = "");
  ~VendorServer();
  VendorServer(const VendorServer&) = delete;
  VendorServer& operator=(const VendorServer&) = delete;

  bool running() const { return pid_ > 0; }
  const std::string& error() const { return error_; }
  int port() const { return port_; }
  std::string host() const { return "127.0.0.1:" + std::to_string(port_); }
  std::string url(const std::string& path) const { return "http://" + host() + path; }
  // The folder the site is served from (html/ under the root).
  std::filesystem::path site() const { return root_ / "html"; }
  // The settings the stand-in wrote for its clients (vendor_host, the daily
  // file's password, the public key of its installer signatures); fresh
  // secrets are made for each server.
  std::filesystem::path client_settings_file() const { return root_ / "numsieve.conf"; }
  // nginx's access log: one line a request, ending "conn=<n> req=<k>".
  std::filesystem::path access_log() const { return root_ / "logs" / "access.log"; }
  online::Settings client_settings() const;
  // Writes the draw lists again as of `today` ("YYYY-MM-DD"): the script's
  // draws command. True when it succeeded.
  bool publish_draws(const std::string& today) const;

 private:
  std::string script_;
  std::filesystem::path root_;
  int port_ = 0;
  long pid_ = 0;
  std::string error_;
};

// True when nginx is installed where the script looks for it.
bool nginx_available();

}  // namespace numsieve::vendor
