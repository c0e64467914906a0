// A scratch folder with a short path of its own, for tests whose paths must
// fit a 16-bit path (128 bytes) or the library's fixed buffers whatever the
// depth of the build folder. Made under /tmp on first use; removed with
// everything in it when the program ends.
#pragma once

#include <string>

const std::string& short_scratch();
