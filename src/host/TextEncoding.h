#pragma once

// The character encodings a page may be written in: the encodings of the web
// (the WHATWG Encoding Standard's list, under its names and labels), and what
// this program needs to know of each: how the C library's iconv reads and
// writes it, the name a Java server knows it by, the system code page whose
// double-byte lead bytes it has, and how the page tree holds a page in it.

#include <cstdint>
#include <optional>
#include <string_view>

namespace vx {

enum class TextEncoding : std::uint8_t {
  Utf8,
  Ibm866,
  Iso8859_2,
  Iso8859_3,
  Iso8859_4,
  Iso8859_5,
  Iso8859_6,
  Iso8859_7,
  Iso8859_8,
  Iso8859_8I,
  Iso8859_10,
  Iso8859_13,
  Iso8859_14,
  Iso8859_15,
  Iso8859_16,
  Koi8R,
  Koi8U,
  Macintosh,
  Windows874,
  Windows1250,
  Windows1251,
  Windows1252,
  Windows1253,
  Windows1254,
  Windows1255,
  Windows1256,
  Windows1257,
  Windows1258,
  XMacCyrillic,
  Gbk,
  Gb18030,
  Big5,
  EucJp,
  Iso2022Jp,
  ShiftJis,
  EucKr,
  Replacement,
  Utf16Be,
  Utf16Le,
  XUserDefined,
};

// How a page in the encoding is held by the page tree.
enum class EncodingForm : std::uint8_t {
  // Every byte below 0x80 is the ASCII character it stands for, wherever it
  // stands, so markup can be found in the page's own bytes: UTF-8 and every
  // single- and double-byte encoding but the two below.
  AsciiCompatible,
  // UTF-16LE and UTF-16BE, and ISO-2022-JP, whose double-byte characters are
  // made of ASCII bytes: the page is converted to UTF-8 for parsing, and
  // untouched parts are written back from the page's own bytes.
  Converted,
  // The standard's "replacement" encoding (labels of ISO-2022-KR, HZ and
  // ISO-2022-CN): a browser shows the whole page as one U+FFFD; it is kept as
  // one opaque text.
  Opaque,
};

struct TextEncodingInfo {
  std::string_view name;      // the standard's name: "UTF-8", "windows-1252", "Shift_JIS" ...
  const char* iconvRead;      // glibc iconv name used to read it; null: converted by this program
  const char* iconvWrite;     // glibc iconv name used to write it; null: converted by this program
  std::string_view javaName;  // Java charset for pageEncoding and contentType; empty: none
  unsigned codePage;          // system code page with double-byte lead bytes; 0: none
  EncodingForm form;
};

const TextEncodingInfo& encodingInfo(TextEncoding encoding) noexcept;
inline std::string_view encodingName(TextEncoding encoding) noexcept { return encodingInfo(encoding).name; }

// The encoding a label names ("latin1", " Shift_JIS ", "x-sjis" ...): leading
// and trailing ASCII white space is ignored and letters compare without
// regard to ASCII case; nullopt for a label the standard does not know.
std::optional<TextEncoding> encodingForLabel(std::string_view label) noexcept;

}  // namespace vx
