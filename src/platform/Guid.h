#pragma once
// Class and interface identifiers, written in their registry form
// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" and parsed at compile time.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace vx {

struct GUID {
  std::uint32_t data1 = 0;
  std::uint16_t data2 = 0;
  std::uint16_t data3 = 0;
  std::array<std::uint8_t, 8> data4{};

  friend constexpr bool operator==(const GUID&, const GUID&) = default;

  // Parses the registry form; a malformed text fails to compile when used in a
  // constant expression.
  static consteval GUID parse(const char* text) {
    auto hex = [](char c) -> unsigned {
      if (c >= '0' && c <= '9') return static_cast<unsigned>(c - '0');
      if (c >= 'A' && c <= 'F') return static_cast<unsigned>(c - 'A' + 10);
      if (c >= 'a' && c <= 'f') return static_cast<unsigned>(c - 'a' + 10);
      throw "GUID: not a hex digit";
    };
    auto field = [&](int at, int digits) -> std::uint64_t {
      std::uint64_t v = 0;
      for (int i = 0; i < digits; ++i) v = v * 16 + hex(text[at + i]);
      return v;
    };
    if (text[0] != '{' || text[9] != '-' || text[14] != '-' || text[19] != '-' || text[24] != '-' || text[37] != '}' ||
        text[38] != '\0')
      throw "GUID: expected {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}";
    GUID g;
    g.data1 = static_cast<std::uint32_t>(field(1, 8));
    g.data2 = static_cast<std::uint16_t>(field(10, 4));
    g.data3 = static_cast<std::uint16_t>(field(15, 4));
    g.data4[0] = static_cast<std::uint8_t>(field(20, 2));
    g.data4[1] = static_cast<std::uint8_t>(field(22, 2));
    for (int i = 0; i < 6; ++i) g.data4[2 + i] = static_cast<std::uint8_t>(field(25 + 2 * i, 2));
    return g;
  }

  // The registry form, upper-case hex digits.
  std::string toString() const;
  // Reads the registry form at run time (hex digits in either case); false,
  // leaving `out` alone, when `text` is anything else.
  static bool fromString(std::string_view text, GUID* out) noexcept;
};

using IID = GUID;
using CLSID = GUID;

inline constexpr GUID GUID_NULL{};

}  // namespace vx
