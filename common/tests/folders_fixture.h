#pragma once
// The scratch folder the folder tests of each platform share.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "common/app_paths.h"
#include "common/testing/test_platform.h"

namespace numsieve {
namespace fs = std::filesystem;

// A scratch folder standing in for prefixes, build trees and home folders.
class Folders : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("numsieve-app-paths-" + std::to_string(numsieve::test_platform::process_id()) + "-" +
             std::to_string(std::random_device{}()));
    fs::create_directories(root_);
  }
  void TearDown() override {
    std::error_code ec;
    fs::permissions(root_ / "ro", fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(root_, ec);
  }
  fs::path make(const fs::path& rel) {
    fs::create_directories(root_ / rel);
    return root_ / rel;
  }
  void write(const fs::path& rel, const std::string& text) {
    fs::create_directories((root_ / rel).parent_path());
    std::ofstream(root_ / rel, std::ios::binary) << text;
  }
  UserEnvironment env() const { return {(root_ / "home").string(), "", "", ""}; }
  fs::path root_;
};

}  // namespace numsieve
