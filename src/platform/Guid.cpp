/*
 * Renders a GUID in registry form and parses one at run time through `read`.
 */
#include "platform/Guid.h"

#include <cstdio>

namespace vx {

std::string GUID::toString() const {
  // 38 characters plus the terminator that snprintf writes.
  char buffer[39];
  std::snprintf(buffer, sizeof buffer, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                static_cast<unsigned>(data1), static_cast<unsigned>(data2), static_cast<unsigned>(data3), data4[0],
                data4[1], data4[2], data4[3], data4[4], data4[5], data4[6], data4[7]);
  return buffer;
}

// `out` must not be null; it is written only after `read` succeeds.
bool GUID::fromString(std::string_view text, GUID* out) noexcept {
  const std::optional<GUID> g = read(text);
  if (!g) return false;
  *out = *g;
  return true;
}

}  // namespace vx
