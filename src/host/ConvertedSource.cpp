#include "host/ConvertedSource.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>

namespace vx {
namespace {

constexpr std::uint32_t kCheckpointInterval = 1024;
constexpr char32_t kReplacement = 0xFFFD;

void appendUtf8(char32_t c, std::string& out) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

void appendUtf16(char32_t c, std::u16string& out) {
  if (c < 0x10000) {
    out += static_cast<char16_t>(c);
  } else {
    out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
    out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
  }
}

// Bytes of the UTF-8 sequence that starts with `lead` (the converted text is
// always valid UTF-8).
std::uint32_t utf8SequenceLength(unsigned char lead) noexcept {
  if (lead < 0x80) return 1;
  if (lead < 0xE0) return 2;
  if (lead < 0xF0) return 3;
  return 4;
}

// One character of a UTF-16 page: its code point and its bytes (2, or 4 for a
// surrogate pair). An unpaired surrogate is U+FFFD of two bytes.
struct Utf16Character {
  char32_t character;
  std::uint32_t bytes;
};

Utf16Character readUtf16(std::string_view page, std::size_t at, bool bigEndian) noexcept {
  auto unit = [&](std::size_t i) -> char32_t {
    const auto b0 = static_cast<unsigned char>(page[i]);
    const auto b1 = static_cast<unsigned char>(page[i + 1]);
    return bigEndian ? (b0 << 8 | b1) : (b1 << 8 | b0);
  };
  const char32_t first = unit(at);
  if (first >= 0xD800 && first <= 0xDBFF && at + 3 < page.size()) {
    const char32_t second = unit(at + 2);
    if (second >= 0xDC00 && second <= 0xDFFF) return {0x10000 + ((first - 0xD800) << 10) + (second - 0xDC00), 4};
  }
  if (first >= 0xD800 && first <= 0xDFFF) return {kReplacement, 2};
  return {first, 2};
}

// One character of an ISO-2022-JP page, read as the Encoding Standard's
// decoder reads it: escape sequences before it change the mode and belong to
// it; a byte that is not valid in the mode is U+FFFD. A double-byte character
// comes back as its two JIS X 0208 bytes for the caller to look up.
struct Iso2022JpCharacter {
  char32_t character = kReplacement;
  unsigned char lead = 0;  // nonzero: a JIS X 0208 character of bytes lead, trail
  unsigned char trail = 0;
};

// Reads the next character from `at`, moving `at` past it and updating
// `mode`. False when only escape sequences (or nothing) remained.
bool readIso2022Jp(std::string_view page, std::size_t& at, Iso2022JpMode& mode, Iso2022JpCharacter& out) {
  bool escaped = false;
  const std::size_t size = page.size();
  auto byteAt = [&](std::size_t i) { return static_cast<unsigned char>(page[i]); };
  while (at < size) {
    const unsigned char b = byteAt(at);
    if (b == 0x1B) {
      if (at + 2 < size && (byteAt(at + 1) == 0x24 || byteAt(at + 1) == 0x28)) {
        const unsigned char kind = byteAt(at + 1);
        const unsigned char final = byteAt(at + 2);
        bool known = true;
        Iso2022JpMode next = mode;
        if (kind == 0x28 && final == 0x42) {
          next = Iso2022JpMode::Ascii;
        } else if (kind == 0x28 && final == 0x4A) {
          next = Iso2022JpMode::Roman;
        } else if (kind == 0x28 && final == 0x49) {
          next = Iso2022JpMode::Katakana;
        } else if (kind == 0x24 && (final == 0x40 || final == 0x42)) {
          next = Iso2022JpMode::DoubleByte;
        } else {
          known = false;
        }
        if (known) {
          at += 3;
          mode = next;
          if (escaped) {  // two escape sequences in a row: the second is an error
            out = Iso2022JpCharacter{};
            return true;
          }
          escaped = true;
          continue;
        }
      }
      ++at;  // an escape that is not one of the four: the bytes after it are read again
      out = Iso2022JpCharacter{};
      return true;
    }
    out = Iso2022JpCharacter{};
    ++at;
    switch (mode) {
      case Iso2022JpMode::Ascii:
        if (b < 0x80 && b != 0x0E && b != 0x0F) out.character = b;
        break;
      case Iso2022JpMode::Roman:
        if (b == 0x5C) {
          out.character = 0xA5;
        } else if (b == 0x7E) {
          out.character = 0x203E;
        } else if (b < 0x80 && b != 0x0E && b != 0x0F) {
          out.character = b;
        }
        break;
      case Iso2022JpMode::Katakana:
        if (b >= 0x21 && b <= 0x5F) out.character = 0xFF61 + b - 0x21;
        break;
      case Iso2022JpMode::DoubleByte:
        if (b >= 0x21 && b <= 0x7E && at < size && byteAt(at) != 0x1B) {
          const unsigned char trail = byteAt(at);
          ++at;
          if (trail >= 0x21 && trail <= 0x7E) {
            out.lead = b;
            out.trail = trail;
          }
        }
        break;
    }
    return true;
  }
  return false;
}

// Looks up JIS X 0208 characters through iconv's EUC-JP table (EUC-JP writes
// JIS X 0208 as its two bytes with the high bit set).
class Jis0208Table {
 public:
  Jis0208Table() : cd_(iconv_open("UTF-16LE", "EUC-JP")) {}
  ~Jis0208Table() {
    if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
  }
  Jis0208Table(const Jis0208Table&) = delete;
  Jis0208Table& operator=(const Jis0208Table&) = delete;

  char32_t lookup(unsigned char lead, unsigned char trail) noexcept {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) return kReplacement;
    char in[2] = {static_cast<char>(lead | 0x80), static_cast<char>(trail | 0x80)};
    unsigned char out[4];
    char* inPointer = in;
    char* outPointer = reinterpret_cast<char*>(out);
    std::size_t inLeft = 2;
    std::size_t outLeft = sizeof out;
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd_, &inPointer, &inLeft, &outPointer, &outLeft) == static_cast<std::size_t>(-1) || outLeft != 2) {
      return kReplacement;
    }
    return static_cast<char32_t>(out[0] | out[1] << 8);
  }

 private:
  iconv_t cd_;
};

template <class Append>
void decodeIso2022JpInto(std::string_view page, Append append) {
  Jis0208Table table;
  std::size_t at = 0;
  Iso2022JpMode mode = Iso2022JpMode::Ascii;
  Iso2022JpCharacter c;
  for (;;) {
    const std::size_t start = at;
    if (!readIso2022Jp(page, at, mode, c)) break;
    append(c.lead ? table.lookup(c.lead, c.trail) : c.character, start, at, mode);
  }
}

}  // namespace

std::string_view iso2022JpEscape(Iso2022JpMode mode) noexcept {
  switch (mode) {
    case Iso2022JpMode::Ascii: return "\x1B(B";
    case Iso2022JpMode::Roman: return "\x1B(J";
    case Iso2022JpMode::Katakana: return "\x1B(I";
    case Iso2022JpMode::DoubleByte: return "\x1B$B";
  }
  return "\x1B(B";
}

ConvertedSource::Status ConvertedSource::convert(std::string_view page, TextEncoding encoding,
                                                 std::unique_ptr<ConvertedSource>& out) {
  out.reset();
  const bool utf16 = encoding == TextEncoding::Utf16Le || encoding == TextEncoding::Utf16Be;
  if (utf16 && page.size() % 2 != 0) return Status::OddUtf16Length;
  std::unique_ptr<ConvertedSource> converted(new ConvertedSource(page, encoding));
  if (utf16) {
    converted->convertUtf16(encoding == TextEncoding::Utf16Be);
  } else {
    converted->convertIso2022Jp();
  }
  out = std::move(converted);
  return Status::Ok;
}

void ConvertedSource::addCheckpoint(std::uint32_t page, Iso2022JpMode mode) {
  const auto utf8 = static_cast<std::uint32_t>(utf8_.size());
  if (checkpoints_.empty() || utf8 >= checkpoints_.back().utf8 + kCheckpointInterval) {
    checkpoints_.push_back(Checkpoint{utf8, page, mode});
  }
}

void ConvertedSource::convertUtf16(bool bigEndian) {
  // Mostly ASCII markup: a UTF-8 byte for every two bytes of the page.
  utf8_.reserve(page_.size() / 2 + 16);
  for (std::size_t at = 0; at < page_.size();) {
    addCheckpoint(static_cast<std::uint32_t>(at), Iso2022JpMode::Ascii);
    const Utf16Character c = readUtf16(page_, at, bigEndian);
    appendUtf8(c.character, utf8_);
    at += c.bytes;
  }
  if (checkpoints_.empty()) checkpoints_.push_back(Checkpoint{});
}

void ConvertedSource::convertIso2022Jp() {
  utf8_.reserve(page_.size() + 16);
  Iso2022JpMode modeBefore = Iso2022JpMode::Ascii;
  decodeIso2022JpInto(page_, [&](char32_t c, std::size_t start, std::size_t, Iso2022JpMode modeAfter) {
    addCheckpoint(static_cast<std::uint32_t>(start), modeBefore);
    appendUtf8(c, utf8_);
    modeBefore = modeAfter;
  });
  if (checkpoints_.empty()) checkpoints_.push_back(Checkpoint{});
}

ConvertedSource::Position ConvertedSource::locate(std::uint32_t utf8Offset) const noexcept {
  const auto after = std::upper_bound(checkpoints_.begin(), checkpoints_.end(), utf8Offset,
                                      [](std::uint32_t offset, const Checkpoint& c) { return offset < c.utf8; });
  const Checkpoint& from = *(after == checkpoints_.begin() ? after : after - 1);
  std::uint32_t utf8 = from.utf8;
  std::size_t page = from.page;
  Iso2022JpMode mode = from.mode;
  const bool iso2022Jp = encoding_ == TextEncoding::Iso2022Jp;
  const bool bigEndian = encoding_ == TextEncoding::Utf16Be;
  while (utf8 < utf8Offset && utf8 < utf8_.size()) {
    utf8 += utf8SequenceLength(static_cast<unsigned char>(utf8_[utf8]));
    if (iso2022Jp) {
      Iso2022JpCharacter c;
      readIso2022Jp(page_, page, mode, c);
    } else {
      page += readUtf16(page_, page, bigEndian).bytes;
    }
  }
  if (utf8 >= utf8_.size()) {
    // The end: the page's last bytes, escape sequences after the last character included.
    if (iso2022Jp) {
      Iso2022JpCharacter c;
      while (readIso2022Jp(page_, page, mode, c)) {
      }
    }
    page = page_.size();
  }
  return Position{static_cast<std::uint32_t>(page), mode};
}

std::u16string decodeIso2022Jp(std::string_view bytes) {
  std::u16string out;
  out.reserve(bytes.size());
  decodeIso2022JpInto(bytes, [&](char32_t c, std::size_t, std::size_t, Iso2022JpMode) { appendUtf16(c, out); });
  return out;
}

}  // namespace vx
