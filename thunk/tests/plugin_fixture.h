// Host tests of the plug-in call: a Windows directory of their own (with a
// TWAIN folder, in a short scratch folder) and the current directory
// restored afterwards.
#pragma once

#include <string>

#include "host.h"
#include "plugin_scenario.h"

class PluginTest : public HostTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  static std::string cwd();
  std::string windows_dir_;
  std::string saved_cwd_;
};
