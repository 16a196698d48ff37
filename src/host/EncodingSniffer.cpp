/*
 * Finds a page's encoding by trying, in turn, a byte order mark, the caller's option, a meta
 * declaration in the first 1024 bytes, valid UTF-8 and a statistical guess, and answers with the
 * first that succeeds. The meta prescan is a small cursor parser over the clipped bytes: run()
 * skips comments and other tags and hands each META tag to readMeta, which pulls attributes
 * through readAttribute and readValue, all moving the one shared position_. Declared labels pass
 * through encodingToReadDeclared, and the detector's answers through encodingForDetectorName.
 */
#include "host/EncodingSniffer.h"

#include <uchardet.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace vx {
namespace {

constexpr std::size_t kPrescanBytes = 1024;
// The detector sees at most this much of a large page; it is sure long before.
constexpr std::size_t kGuessBytes = 1 << 20;

bool isSpace(unsigned char b) noexcept { return b == 0x09 || b == 0x0A || b == 0x0C || b == 0x0D || b == 0x20; }
unsigned char toLower(unsigned char b) noexcept {
  return b >= 'A' && b <= 'Z' ? static_cast<unsigned char>(b + 32) : b;
}
bool isAsciiLetter(unsigned char b) noexcept { return (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z'); }

// The prescan over the first 1024 bytes. Reaching their end anywhere ends it
// without an answer.
class MetaPrescan {
 public:
  // Every bound in the class is checked against this clipped view, so a tag cut by the 1024-byte
  // limit ends the prescan without an answer.
  explicit MetaPrescan(std::string_view bytes) : bytes_(bytes.substr(0, kPrescanBytes)) {}

  std::optional<TextEncoding> run() {
    while (position_ < bytes_.size()) {
      // The search for "-->" starts at the second '-', so "<!-->" is already a whole comment.
      if (startsWith("<!--")) {
        const std::size_t end = bytes_.find("-->", position_ + 2);
        if (end == std::string_view::npos) return std::nullopt;
        // This leaves position_ on the comment's '>', and the shared step at the bottom of the
        // loop moves past it.
        position_ = end + 2;
      } else if (startsWithIgnoringCase("<meta") && position_ + 5 < bytes_.size() &&
                 (isSpace(at(position_ + 5)) || at(position_ + 5) == '/')) {
        // "<metadata" is not a META tag, because the byte after "<meta" must be whitespace or '/'.
        position_ += 5;
        if (const std::optional<TextEncoding> found = readMeta()) return found;
        // A META tag that declares nothing lets the scan go on after its '>'.
        if (position_ >= bytes_.size()) return std::nullopt;
      } else if (at(position_) == '<' && position_ + 1 < bytes_.size() &&
                 (isAsciiLetter(at(position_ + 1)) ||
                  (at(position_ + 1) == '/' && position_ + 2 < bytes_.size() && isAsciiLetter(at(position_ + 2))))) {
        while (position_ < bytes_.size() && !isSpace(at(position_)) && at(position_) != '>') ++position_;
        Attribute attribute;
        while (readAttribute(attribute)) {
        }
        if (position_ >= bytes_.size()) return std::nullopt;
      } else if (startsWith("<!") || startsWith("</") || startsWith("<?")) {
        const std::size_t end = bytes_.find('>', position_ + 1);
        if (end == std::string_view::npos) return std::nullopt;
        position_ = end;
      }
      // Each branch leaves position_ on the last byte it consumed, and this step moves past it.
      ++position_;
    }
    return std::nullopt;
  }

 private:
  struct Attribute {
    std::string name;
    std::string value;
  };

  unsigned char at(std::size_t i) const noexcept { return static_cast<unsigned char>(bytes_[i]); }
  bool startsWith(std::string_view prefix) const noexcept { return bytes_.substr(position_).starts_with(prefix); }
  bool startsWithIgnoringCase(std::string_view prefix) const noexcept {
    if (bytes_.size() - position_ < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
      if (toLower(at(position_ + i)) != static_cast<unsigned char>(prefix[i])) return false;
    }
    return true;
  }
  bool atEnd() const noexcept { return position_ >= bytes_.size(); }

  // The attributes of a META start tag; the encoding it declares, if any.
  std::optional<TextEncoding> readMeta() {
    // A charset found in content counts only with http-equiv="content-type", while a charset
    // attribute counts on its own. An unknown charset label leaves charset empty, so the tag
    // declares nothing.
    bool gotPragma = false;
    std::optional<bool> needPragma;
    std::optional<TextEncoding> charset;
    std::vector<std::string> names;  // only the first attribute of a name counts
    Attribute attribute;
    while (readAttribute(attribute)) {
      // With <meta charset=a charset=b>, only a is read.
      if (std::find(names.begin(), names.end(), attribute.name) != names.end()) continue;
      names.push_back(attribute.name);
      if (attribute.name == "http-equiv") {
        if (attribute.value == "content-type") gotPragma = true;
      } else if (attribute.name == "content") {
        const std::optional<TextEncoding> found = encodingFromMetaContent(attribute.value);
        if (found && !charset) {
          charset = found;
          needPragma = true;
        }
      } else if (attribute.name == "charset") {
        charset = encodingForLabel(attribute.value);
        needPragma = false;
      }
    }
    // A META tag cut off at byte 1024 declares nothing, even if it holds a complete charset.
    if (atEnd() || !needPragma || (*needPragma && !gotPragma) || !charset) return std::nullopt;
    return encodingToReadDeclared(*charset);
  }

  // The standard's "get an attribute": false when the tag ends ('>') or the
  // bytes do.
  bool readAttribute(Attribute& attribute) {
    attribute.name.clear();
    attribute.value.clear();
    while (!atEnd() && (isSpace(at(position_)) || at(position_) == '/')) ++position_;
    if (atEnd() || at(position_) == '>') return false;
    for (;;) {
      if (atEnd()) return false;
      const unsigned char b = at(position_);
      // An '=' that would be a name's first byte becomes part of the name instead.
      if (b == '=' && !attribute.name.empty()) {
        ++position_;
        return readValue(attribute);
      }
      if (isSpace(b)) break;
      // A name ending at '/' or '>' has an empty value, and position_ stays on that byte for the
      // next call or for the caller.
      if (b == '/' || b == '>') return true;
      attribute.name += static_cast<char>(toLower(b));
      ++position_;
    }
    while (!atEnd() && isSpace(at(position_))) ++position_;
    if (atEnd()) return false;
    // Without an '=', the attribute has an empty value, and this byte begins the next name.
    if (at(position_) != '=') return true;
    ++position_;
    return readValue(attribute);
  }

  bool readValue(Attribute& attribute) {
    while (!atEnd() && isSpace(at(position_))) ++position_;
    if (atEnd()) return false;
    const unsigned char first = at(position_);
    // A quoted value can hold whitespace and '>'. A quote left open within the clipped bytes ends
    // everything.
    if (first == '"' || first == '\'') {
      for (++position_; !atEnd(); ++position_) {
        if (at(position_) == first) {
          ++position_;
          return true;
        }
        attribute.value += static_cast<char>(toLower(at(position_)));
      }
      return false;
    }
    // In "charset=>", the value is empty and the '>' is left for the caller as the tag's end.
    if (first == '>') return true;
    for (; !atEnd(); ++position_) {
      const unsigned char b = at(position_);
      if (isSpace(b) || b == '>') return true;
      attribute.value += static_cast<char>(toLower(b));
    }
    return false;
  }

  std::string_view bytes_;
  std::size_t position_ = 0;
};

// Names the detector gives that are not labels of the standard.
std::optional<TextEncoding> encodingForDetectorName(std::string_view name) {
  if (name == "MAC-CYRILLIC") return TextEncoding::XMacCyrillic;
  if (name == "UHC") return TextEncoding::EucKr;
  return encodingForLabel(name);
}

}  // namespace

std::string_view encodingSourceName(EncodingSource source) noexcept {
  switch (source) {
    case EncodingSource::ByteOrderMark: return "bom";
    case EncodingSource::Option: return "option";
    case EncodingSource::Meta: return "meta";
    case EncodingSource::Utf8: return "utf-8";
    case EncodingSource::Guess: return "guess";
  }
  return "guess";
}

std::optional<SniffedEncoding> byteOrderMarkEncoding(std::string_view bytes) noexcept {
  if (bytes.starts_with("\xEF\xBB\xBF")) return SniffedEncoding{TextEncoding::Utf8, EncodingSource::ByteOrderMark, 3};
  if (bytes.starts_with("\xFE\xFF")) return SniffedEncoding{TextEncoding::Utf16Be, EncodingSource::ByteOrderMark, 2};
  if (bytes.starts_with("\xFF\xFE")) return SniffedEncoding{TextEncoding::Utf16Le, EncodingSource::ByteOrderMark, 2};
  return std::nullopt;
}

std::optional<TextEncoding> prescanForMetaCharset(std::string_view bytes) { return MetaPrescan(bytes).run(); }

std::optional<TextEncoding> encodingFromMetaContent(std::string_view content) {
  std::size_t position = 0;
  for (;;) {
    // The search is case-sensitive, but values from readAttribute come lowercased. A "charset"
    // with no '=' after it, as in "charset; charset=utf-8", sends the search on to the next one.
    const std::size_t found = content.find("charset", position);
    if (found == std::string_view::npos) return std::nullopt;
    position = found + 7;
    while (position < content.size() && isSpace(static_cast<unsigned char>(content[position]))) ++position;
    if (position >= content.size() || content[position] != '=') continue;
    ++position;
    while (position < content.size() && isSpace(static_cast<unsigned char>(content[position]))) ++position;
    if (position >= content.size()) return std::nullopt;
    const char c = content[position];
    if (c == '"' || c == '\'') {
      const std::size_t close = content.find(c, position + 1);
      if (close == std::string_view::npos) return std::nullopt;
      return encodingForLabel(content.substr(position + 1, close - position - 1));
    }
    std::size_t end = position;
    while (end < content.size() && !isSpace(static_cast<unsigned char>(content[end])) && content[end] != ';') ++end;
    return encodingForLabel(content.substr(position, end - position));
  }
}

TextEncoding encodingToReadDeclared(TextEncoding declared) noexcept {
  if (declared == TextEncoding::Utf16Le || declared == TextEncoding::Utf16Be) return TextEncoding::Utf8;
  if (declared == TextEncoding::XUserDefined) return TextEncoding::Windows1252;
  return declared;
}

bool isValidUtf8(std::string_view bytes) noexcept {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto* const end = p + bytes.size();
  while (p < end) {
    // Runs of ASCII, eight bytes at a time.
    while (end - p >= 8) {
      std::uint64_t word;
      std::memcpy(&word, p, 8);
      // Any byte with its high bit set stops the eight-byte path, and the byte-by-byte path below
      // then handles it. memcpy keeps the read free of alignment rules.
      if (word & 0x8080808080808080ull) break;
      p += 8;
    }
    if (p >= end) break;
    const unsigned char b = *p;
    if (b < 0x80) {
      ++p;
      continue;
    }
    std::size_t length;
    char32_t minimum;
    char32_t c;
    // Lead bytes 0x80–0xC1 and 0xF5–0xFF are refused at once.
    if (b >= 0xC2 && b <= 0xDF) {
      length = 2, minimum = 0x80, c = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
      length = 3, minimum = 0x800, c = b & 0x0F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      length = 4, minimum = 0x10000, c = b & 0x07;
    } else {
      return false;
    }
    // A sequence cut off by the end of the bytes is invalid.
    if (static_cast<std::size_t>(end - p) < length) return false;
    for (std::size_t i = 1; i < length; ++i) {
      if ((p[i] & 0xC0) != 0x80) return false;
      c = c << 6 | (p[i] & 0x3F);
    }
    // This rejects overlong, out-of-range and surrogate forms. For example, E0 80 80 decodes to 0,
    // below 0x800; F4 90 80 80 gives 0x110000; ED A0 80 gives 0xD800.
    if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
    p += length;
  }
  return true;
}

TextEncoding guessEncoding(std::string_view bytes) {
  TextEncoding guess = TextEncoding::Windows1252;
  // The detector is made for each call, and once created it is deleted at the end on every path.
  uchardet_t detector = uchardet_new();
  if (!detector) return guess;
  const std::string_view sample = bytes.substr(0, kGuessBytes);
  // uchardet answers 0 on success. On any failure, windows-1252 stays.
  if (uchardet_handle_data(detector, sample.data(), sample.size()) == 0) {
    uchardet_data_end(detector);
    const char* name = uchardet_get_charset(detector);
    if (const std::optional<TextEncoding> found = encodingForDetectorName(name ? name : "")) {
      // Without a byte order mark a page is not read as UTF-16, and the
      // replacement encoding would show nothing of it.
      const EncodingForm form = encodingInfo(*found).form;
      if (*found != TextEncoding::Utf16Le && *found != TextEncoding::Utf16Be && form != EncodingForm::Opaque) {
        guess = *found;
      }
    }
  }
  uchardet_delete(detector);
  return guess;
}

SniffedEncoding sniffEncoding(std::string_view bytes, std::optional<TextEncoding> option) {
  // Only the byte order mark step reports a nonzero mark length. An option is used as given,
  // without encodingToReadDeclared.
  if (const std::optional<SniffedEncoding> marked = byteOrderMarkEncoding(bytes)) return *marked;
  if (option) return SniffedEncoding{*option, EncodingSource::Option, 0};
  if (const std::optional<TextEncoding> declared = prescanForMetaCharset(bytes)) {
    return SniffedEncoding{*declared, EncodingSource::Meta, 0};
  }
  // The whole page is checked here, not just the first 1024 bytes. An empty page counts as valid
  // UTF-8.
  if (isValidUtf8(bytes)) return SniffedEncoding{TextEncoding::Utf8, EncodingSource::Utf8, 0};
  return SniffedEncoding{guessEncoding(bytes), EncodingSource::Guess, 0};
}

}  // namespace vx
