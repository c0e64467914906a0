// One process-wide curl_global_init(), shared by every curl user in online/.
#pragma once

namespace numsieve::online {
void ensure_curl_global_init();
}
