#include "platform/Guid.h"

#include <cstdio>

namespace vx {

std::string GUID::toString() const {
  char buffer[39];
  std::snprintf(buffer, sizeof buffer, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                static_cast<unsigned>(data1), static_cast<unsigned>(data2), static_cast<unsigned>(data3), data4[0],
                data4[1], data4[2], data4[3], data4[4], data4[5], data4[6], data4[7]);
  return buffer;
}

bool GUID::fromString(std::string_view text, GUID* out) noexcept {
  if (text.size() != 38 || text[0] != '{' || text[37] != '}') return false;
  for (std::size_t dash : {9u, 14u, 19u, 24u}) {
    if (text[dash] != '-') return false;
  }
  bool ok = true;
  auto field = [&](std::size_t at, std::size_t digits) -> std::uint64_t {
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < digits; ++i) {
      const char c = text[at + i];
      unsigned d;
      if (c >= '0' && c <= '9') {
        d = static_cast<unsigned>(c - '0');
      } else if (c >= 'A' && c <= 'F') {
        d = static_cast<unsigned>(c - 'A' + 10);
      } else if (c >= 'a' && c <= 'f') {
        d = static_cast<unsigned>(c - 'a' + 10);
      } else {
        ok = false;
        d = 0;
      }
      v = v * 16 + d;
    }
    return v;
  };
  GUID g;
  g.data1 = static_cast<std::uint32_t>(field(1, 8));
  g.data2 = static_cast<std::uint16_t>(field(10, 4));
  g.data3 = static_cast<std::uint16_t>(field(15, 4));
  g.data4[0] = static_cast<std::uint8_t>(field(20, 2));
  g.data4[1] = static_cast<std::uint8_t>(field(22, 2));
  for (std::size_t i = 0; i < 6; ++i) g.data4[2 + i] = static_cast<std::uint8_t>(field(25 + 2 * i, 2));
  if (!ok) return false;
  *out = g;
  return true;
}

}  // namespace vx
