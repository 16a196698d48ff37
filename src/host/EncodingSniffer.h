#pragma once

// Finding the encoding of a page read from a file, as the HTML standard's
// encoding sniffing does for a page without transport information:
//  1. a byte order mark (UTF-8, UTF-16LE, UTF-16BE);
//  2. the encoding the user named (vxsp's --encoding);
//  3. the prescan of the first 1024 bytes for <meta charset="..."> or
//     <meta http-equiv="Content-Type" content="...; charset=...">;
//  4. UTF-8, when the bytes are valid UTF-8;
//  5. a guess from the bytes' statistics (the universal charset detector),
//     windows-1252 when it has none.

#include <cstddef>
#include <optional>
#include <string_view>

#include "host/TextEncoding.h"

namespace vx {

enum class EncodingSource : unsigned char { ByteOrderMark, Option, Meta, Utf8, Guess };

// "bom", "option", "meta", "utf-8" or "guess", as the tree outline names it.
std::string_view encodingSourceName(EncodingSource source) noexcept;

struct SniffedEncoding {
  TextEncoding encoding = TextEncoding::Utf8;
  EncodingSource source = EncodingSource::Utf8;
  std::size_t byteOrderMarkLength = 0;  // bytes of the mark at the start, not part of the page's text
};

SniffedEncoding sniffEncoding(std::string_view bytes, std::optional<TextEncoding> option);

// The steps on their own.
std::optional<SniffedEncoding> byteOrderMarkEncoding(std::string_view bytes) noexcept;
// nullopt when the first 1024 bytes declare no encoding that the standard
// knows. A UTF-16 label reads as UTF-8 (a page whose markup could be read
// byte by byte is not UTF-16), x-user-defined as windows-1252.
std::optional<TextEncoding> prescanForMetaCharset(std::string_view bytes);
// The standard's "extract a character encoding from a meta element" from a
// content attribute's value ("text/html; charset=..."); nullopt when it names
// none that the standard knows.
std::optional<TextEncoding> encodingFromMetaContent(std::string_view content);
// The encoding a page that declares `declared` is read in: UTF-8 for a UTF-16
// label (its markup could be read byte by byte), windows-1252 for
// x-user-defined, else the declared one.
TextEncoding encodingToReadDeclared(TextEncoding declared) noexcept;
bool isValidUtf8(std::string_view bytes) noexcept;
TextEncoding guessEncoding(std::string_view bytes);

}  // namespace vx
