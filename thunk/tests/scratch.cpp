/*
 * A function-local static owns the folder, so mkdtemp runs once and its destructor deletes the
 * tree.
 */
#include "scratch.h"

#include <ftw.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>

namespace {

int remove_entry(const char* path, const struct stat*, int, struct FTW*) { return ::remove(path); }

struct Scratch {
  std::string path;
  Scratch() {
    char name[] = "/tmp/xlbr-XXXXXX";
    if (::mkdtemp(name) != nullptr) path = name;
  }
  ~Scratch() {
    // FTW_DEPTH visits contents before their folder, which remove() needs empty; FTW_PHYS keeps
    // symbolic links from being followed.
    if (!path.empty()) ::nftw(path.c_str(), remove_entry, 16, FTW_DEPTH | FTW_PHYS);
  }
};

}  // namespace

const std::string& short_scratch() {
  static const Scratch scratch;
  if (scratch.path.empty()) ADD_FAILURE() << "no scratch folder could be made under /tmp";
  return scratch.path;
}
