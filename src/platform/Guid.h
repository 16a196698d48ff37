#pragma once
// Class and interface identifiers, written in their registry form
// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" and parsed at compile time.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vx {

struct GUID {
  std::uint32_t data1 = 0;
  std::uint16_t data2 = 0;
  std::uint16_t data3 = 0;
  std::array<std::uint8_t, 8> data4{};

  friend constexpr bool operator==(const GUID&, const GUID&) = default;

  // Reads the registry form (hex digits in either case); nothing when `text` is
  // anything else. One reader for both uses: `parse` at compile time,
  // `fromString` at run time.
  static constexpr std::optional<GUID> read(std::string_view text) noexcept {
    if (text.size() != 38 || text[0] != '{' || text[9] != '-' || text[14] != '-' || text[19] != '-' ||
        text[24] != '-' || text[37] != '}')
      return std::nullopt;
    bool ok = true;
    auto field = [&](std::size_t at, std::size_t digits) -> std::uint64_t {
      std::uint64_t v = 0;
      for (std::size_t i = 0; i < digits; ++i) {
        const char c = text[at + i];
        unsigned d = 0;
        if (c >= '0' && c <= '9') {
          d = static_cast<unsigned>(c - '0');
        } else if (c >= 'A' && c <= 'F') {
          d = static_cast<unsigned>(c - 'A' + 10);
        } else if (c >= 'a' && c <= 'f') {
          d = static_cast<unsigned>(c - 'a' + 10);
        } else {
          ok = false;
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
    if (!ok) return std::nullopt;
    return g;
  }

  // Parses the registry form; a malformed text fails to compile when used in a
  // constant expression.
  static consteval GUID parse(const char* text) {
    const std::optional<GUID> g = read(text);
    if (!g) throw "GUID: expected {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}";
    return *g;
  }

  // The registry form, upper-case hex digits.
  std::string toString() const;
  // `read` at run time: false, leaving `out` alone, when `text` is not the
  // registry form.
  static bool fromString(std::string_view text, GUID* out) noexcept;
};

using IID = GUID;
using CLSID = GUID;

inline constexpr GUID GUID_NULL{};

}  // namespace vx
