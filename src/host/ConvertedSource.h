#pragma once

// A page in UTF-16 or ISO-2022-JP, as the page tree parses it. In these
// encodings the bytes of markup ('<', '=', quotes) also stand inside other
// characters, so the page is converted to UTF-8 for parsing; a map from UTF-8
// offsets back to the page's own bytes lets the writer copy every untouched
// part of the page from the page itself, byte for byte, whatever it holds
// (byte sequences that are not valid in the encoding included).
//
// Each character of the UTF-8 text comes from one run of the page's bytes; a
// byte sequence that is not valid becomes U+FFFD and keeps its bytes. In
// ISO-2022-JP an escape sequence belongs to the character after it, so a span
// of the tree that starts at a character brings the mode it needs.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/TextEncoding.h"

namespace vx {

// ISO-2022-JP's modes, as a decoder is left after a character.
enum class Iso2022JpMode : std::uint8_t { Ascii, Roman, Katakana, DoubleByte };

// The escape sequence that switches an ISO-2022-JP decoder into `mode`.
std::string_view iso2022JpEscape(Iso2022JpMode mode) noexcept;

class ConvertedSource {
 public:
  enum class Status { Ok, OddUtf16Length };

  struct Position {
    std::uint32_t page = 0;                     // offset in the page's bytes
    Iso2022JpMode mode = Iso2022JpMode::Ascii;  // ISO-2022-JP: the decoder's mode there
  };

  // Converts `page` (UTF-16LE, UTF-16BE or ISO-2022-JP, without a byte order
  // mark). UTF-16 with an odd number of bytes is refused: its last byte is no
  // character in any reading. The page's bytes must outlive the result.
  static Status convert(std::string_view page, TextEncoding encoding, std::unique_ptr<ConvertedSource>& out);

  TextEncoding encoding() const noexcept { return encoding_; }
  std::string_view page() const noexcept { return page_; }
  const std::string& utf8() const noexcept { return utf8_; }
  // Where the character that starts at `utf8Offset` (or the end) came from.
  Position locate(std::uint32_t utf8Offset) const noexcept;

  std::size_t memoryUsed() const noexcept {
    return sizeof(*this) + utf8_.capacity() + checkpoints_.capacity() * sizeof(Checkpoint);
  }

 private:
  struct Checkpoint {
    std::uint32_t utf8 = 0;
    std::uint32_t page = 0;
    Iso2022JpMode mode = Iso2022JpMode::Ascii;
  };

  ConvertedSource(std::string_view page, TextEncoding encoding) : page_(page), encoding_(encoding) {}
  void convertUtf16(bool bigEndian);
  void convertIso2022Jp();
  void addCheckpoint(std::uint32_t page, Iso2022JpMode mode);

  std::string_view page_;
  TextEncoding encoding_;
  std::string utf8_;
  std::vector<Checkpoint> checkpoints_;  // one every kCheckpointInterval UTF-8 bytes, at a character
};

// Decodes a whole ISO-2022-JP text to UTF-16 (bytes that are not valid become
// U+FFFD), as a browser reads it.
std::u16string decodeIso2022Jp(std::string_view bytes);

}  // namespace vx
