// numsieve-daynews: writes a daily file from a description (see
// daynews_description.h). The key is the setting daily_file_password of the
// settings file; it is never printed and never taken from the command line,
// where other users could see it. A --settings file must exist.
//
// With --signing-key FILE (the vendor's own settings, whose signing_key line
// holds its secret Ed25519 key) it also writes the file's detached signature
// as "<out>.sig", which the program requires before it stores a daily file.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "common/atomic_file.h"
#include "common/file_bytes.h"
#include "online/daily_file.h"
#include "online/settings.h"
#include "online/signature.h"
#include "online/tools/daynews_description.h"
#include "online/tools/signing_key.h"

namespace {

int usage() {
  std::cerr << "usage: numsieve-daynews [--settings FILE] [--signing-key FILE] --out FILE "
               "DESCRIPTION\n"
               "  DESCRIPTION: a JSON object or '字段=值' lines (UTF-8), '-' for standard input\n"
               "  --signing-key FILE: a file with the vendor's signing_key line; FILE.sig is "
               "written beside --out\n"
               "  FILE given to --settings must exist and supply daily_file_password (default: "
            << numsieve::online::default_settings_path().string() << ")\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace numsieve::online;
  std::string settings_path = default_settings_path().string();
  bool settings_named = false;
  std::string out_path;
  std::string description_path;
  std::string signing_key_path;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--settings" && i + 1 < argc) {
      settings_path = argv[++i];
      settings_named = true;
    } else if (arg == "--out" && i + 1 < argc) {
      out_path = argv[++i];
    } else if (arg == "--signing-key" && i + 1 < argc) {
      signing_key_path = argv[++i];
    } else if (arg == "-h" || arg == "--help") {
      return usage();
    } else if (description_path.empty() && (arg == "-" || arg.rfind("-", 0) != 0)) {
      description_path = arg;
    } else {
      return usage();
    }
  }
  if (out_path.empty() || description_path.empty()) return usage();

  Settings settings;
  std::vector<SettingsProblem> warnings;
  if (auto s = settings_named ? settings.load_existing(settings_path, &warnings)
                              : settings.load(settings_path, &warnings);
      !s.ok()) {
    std::cerr << "numsieve-daynews: " << s.error().message << '\n';
    return 1;
  }
  for (const auto& w : warnings) std::cerr << "numsieve-daynews: " << english(w) << '\n';

  std::stringstream text;
  if (description_path == "-") {
    text << std::cin.rdbuf();
  } else {
    std::ifstream in(description_path, std::ios::binary);
    if (!in) {
      std::cerr << "numsieve-daynews: cannot read " << description_path << '\n';
      return 1;
    }
    text << in.rdbuf();
  }
  DailyRecord record;
  if (auto s = parse_daynews_description(text.str(), record); !s.ok()) {
    std::cerr << "numsieve-daynews: " << description_path << ": " << s.error().message << '\n';
    return 1;
  }
  if (settings.get(SettingKey::daily_file_password).empty()) {
    std::cerr << "numsieve-daynews: no daily_file_password in " << settings_path << '\n';
    return 1;
  }
  std::optional<SigningSeed> seed;
  if (!signing_key_path.empty()) {
    numsieve::Result<SigningSeed> read = read_signing_key(signing_key_path);
    if (!read) {
      std::cerr << "numsieve-daynews: " << read.error().message << '\n';
      return 1;
    }
    seed = *read;
  }
  if (auto s = write_daily_file(out_path, settings.get(SettingKey::daily_file_password), record);
      !s.ok()) {
    std::cerr << "numsieve-daynews: " << s.error().message << '\n';
    return 1;
  }
  if (seed) {
    // The signature of exactly the bytes written, as the program will fetch them.
    const numsieve::Result<std::string> bytes = numsieve::read_file_bytes(out_path);
    const numsieve::Result<numsieve::Done> signed_file =
        bytes ? numsieve::write_file_atomically(out_path + kSignatureSuffix,
                                                sign_detached(*bytes, *seed))
              : numsieve::Result<numsieve::Done>(bytes.error());
    if (!signed_file) {
      std::cerr << "numsieve-daynews: " << signed_file.error().message << '\n';
      return 1;
    }
  }
  return 0;
}
