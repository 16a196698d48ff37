#include "host/TextCodec.h"

#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <vector>

#include "host/ConvertedSource.h"
#include "host/Utf16Text.h"

namespace vx {
namespace {

constexpr char16_t kReplacement = 0xFFFD;
const iconv_t kNoDescriptor = reinterpret_cast<iconv_t>(-1);

bool isSurrogate(char32_t c) noexcept { return c >= 0xD800 && c <= 0xDFFF; }

// The code point at `i` of UTF-16 text and the units it takes.
char32_t codePointAt(std::u16string_view text, std::size_t i, std::size_t& units) noexcept {
  const char32_t first = text[i];
  if (first >= 0xD800 && first <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
    units = 2;
    return 0x10000 + ((first - 0xD800) << 10) + (text[i + 1] - 0xDC00);
  }
  units = 1;
  return first;
}

// The five bytes that windows-1252 leaves undefined read as the C1 controls
// of the same number in browsers; iconv's table refuses them.
bool isWindows1252Gap(unsigned char b) noexcept {
  return b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D;
}

void appendUtf16Bytes(std::u16string_view text, bool bigEndian, std::string& out) {
  out.reserve(out.size() + text.size() * 2);
  for (const char16_t unit : text) {
    const char high = static_cast<char>(unit >> 8);
    const char low = static_cast<char>(unit & 0xFF);
    out += bigEndian ? high : low;
    out += bigEndian ? low : high;
  }
}

std::u16string decodeUtf16Bytes(std::string_view bytes, bool bigEndian) {
  std::u16string out;
  out.reserve(bytes.size() / 2 + 1);
  std::size_t i = 0;
  for (; i + 1 < bytes.size(); i += 2) {
    const auto b0 = static_cast<unsigned char>(bytes[i]);
    const auto b1 = static_cast<unsigned char>(bytes[i + 1]);
    out += static_cast<char16_t>(bigEndian ? (b0 << 8 | b1) : (b1 << 8 | b0));
  }
  if (i < bytes.size()) out += kReplacement;  // an odd last byte
  // Unpaired surrogates are not characters: they read as U+FFFD.
  for (std::size_t k = 0; k < out.size(); ++k) {
    std::size_t units = 1;
    const char32_t c = codePointAt(out, k, units);
    if (units == 1 && isSurrogate(c)) out[k] = kReplacement;
    k += units - 1;
  }
  return out;
}

}  // namespace

void appendUnmappable(char32_t c, Unmappable fallback, std::string& out) {
  if (fallback == Unmappable::CharacterReference) {
    out += "&#" + std::to_string(static_cast<std::uint32_t>(c)) + ";";
    return;
  }
  auto escapeUnit = [&](char32_t unit) {
    static const char* const kHex = "0123456789abcdef";
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(unit >> shift) & 0xF];
  };
  if (c >= 0x10000) {
    escapeUnit(0xD800 + ((c - 0x10000) >> 10));
    escapeUnit(0xDC00 + ((c - 0x10000) & 0x3FF));
  } else {
    escapeUnit(c);
  }
}

TextCodec::~TextCodec() {
  if (reader_) iconv_close(static_cast<iconv_t>(reader_));
  if (writer_) iconv_close(static_cast<iconv_t>(writer_));
}

void* TextCodec::descriptor(bool forWriting) {
  void*& slot = forWriting ? writer_ : reader_;
  if (!slot) {
    const TextEncodingInfo& info = encodingInfo(encoding_);
    const iconv_t cd = forWriting ? iconv_open(info.iconvWrite, "UTF-16LE") : iconv_open("UTF-16LE", info.iconvRead);
    if (cd != kNoDescriptor) slot = cd;
  }
  return slot;
}

namespace {

// Whether a failed conversion left `in` past the sequence it could not read
// rather than on it: at the end of the input, or where the bytes read.
bool steppedOverBadSequence(iconv_t cd, char* in, std::size_t inLeft) {
  if (inLeft == 0) return true;
  char unit[4];
  char* outPointer = unit;
  std::size_t outLeft = sizeof unit;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  iconv(cd, &in, &inLeft, &outPointer, &outLeft);
  return outLeft < sizeof unit;
}

}  // namespace

std::u16string TextCodec::decode(std::string_view bytes) {
  switch (encoding_) {
    case TextEncoding::Utf8: return utf16FromUtf8(bytes);
    case TextEncoding::Utf16Le: return decodeUtf16Bytes(bytes, false);
    case TextEncoding::Utf16Be: return decodeUtf16Bytes(bytes, true);
    case TextEncoding::Iso2022Jp: return decodeIso2022Jp(bytes);
    case TextEncoding::Replacement: return bytes.empty() ? std::u16string() : std::u16string(1, kReplacement);
    case TextEncoding::XUserDefined: {
      std::u16string out;
      out.reserve(bytes.size());
      for (const char b : bytes) {
        const auto byte = static_cast<unsigned char>(b);
        out += static_cast<char16_t>(byte < 0x80 ? byte : 0xF780 + byte - 0x80);
      }
      return out;
    }
    default: break;
  }

  std::u16string out;
  out.reserve(bytes.size());
  const auto cd = static_cast<iconv_t>(descriptor(false));
  std::vector<char> buffer(4096);
  char* in = const_cast<char*>(bytes.data());  // iconv's signature; it does not write the input
  std::size_t inLeft = bytes.size();
  if (cd) iconv(cd, nullptr, nullptr, nullptr, nullptr);
  while (inLeft > 0) {
    char* outPointer = buffer.data();
    std::size_t outLeft = buffer.size();
    const std::size_t result = cd ? iconv(cd, &in, &inLeft, &outPointer, &outLeft) : static_cast<std::size_t>(-1);
    const int error = cd ? errno : EILSEQ;
    for (const char* p = buffer.data(); p + 1 < outPointer; p += 2) {
      out += static_cast<char16_t>(static_cast<unsigned char>(p[0]) | static_cast<unsigned char>(p[1]) << 8);
    }
    if (result != static_cast<std::size_t>(-1) || error == E2BIG) continue;
    // A byte sequence the table does not hold (EILSEQ), or one cut off by
    // the end (EINVAL): one U+FFFD for its first byte, then read on. Some
    // tables (glibc's CP949 for an unassigned pair) step over the whole
    // sequence before they report it: then it is one U+FFFD, and the bytes
    // after it are read as they are.
    if (cd && steppedOverBadSequence(cd, in, inLeft)) {
      out += kReplacement;
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
      continue;
    }
    const auto bad = static_cast<unsigned char>(*in);
    char16_t shown = kReplacement;
    if (encoding_ == TextEncoding::Windows1252 && isWindows1252Gap(bad)) shown = bad;
    if (!cd && bad < 0x80) shown = bad;  // no table at all: ASCII still reads as ASCII
    out += shown;
    ++in;
    --inLeft;
    if (cd) iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  return out;
}

std::string TextCodec::encode(std::u16string_view text, Unmappable fallback) {
  std::string out;
  switch (encoding_) {
    case TextEncoding::Utf8:
    case TextEncoding::Replacement:  // written as UTF-8, as browsers write it
      return utf8FromUtf16(text);
    case TextEncoding::Utf16Le:
    case TextEncoding::Utf16Be: {
      // Unpaired surrogates are not characters: they are written as U+FFFD.
      std::u16string clean(text);
      for (std::size_t i = 0; i < clean.size(); ++i) {
        std::size_t units = 1;
        const char32_t c = codePointAt(clean, i, units);
        if (units == 1 && isSurrogate(c)) clean[i] = kReplacement;
        i += units - 1;
      }
      appendUtf16Bytes(clean, encoding_ == TextEncoding::Utf16Be, out);
      return out;
    }
    case TextEncoding::XUserDefined:
      for (std::size_t i = 0; i < text.size(); ++i) {
        std::size_t units = 1;
        const char32_t c = codePointAt(text, i, units);
        if (c < 0x80) {
          out += static_cast<char>(c);
        } else if (c >= 0xF780 && c <= 0xF7FF) {
          out += static_cast<char>(c - 0xF780 + 0x80);
        } else {
          appendUnmappable(c, fallback, out);
        }
        i += units - 1;
      }
      return out;
    default: break;
  }

  out.reserve(text.size() + text.size() / 2);
  const auto cd = static_cast<iconv_t>(descriptor(true));
  std::string units;
  appendUtf16Bytes(text, false, units);
  char* in = units.data();
  std::size_t inLeft = units.size();
  std::vector<char> buffer(4096);
  auto drain = [&](const char* outPointer) {
    out.append(buffer.data(), static_cast<std::size_t>(outPointer - buffer.data()));
  };
  if (cd) iconv(cd, nullptr, nullptr, nullptr, nullptr);
  while (inLeft > 0) {
    char* outPointer = buffer.data();
    std::size_t outLeft = buffer.size();
    const std::size_t result = cd ? iconv(cd, &in, &inLeft, &outPointer, &outLeft) : static_cast<std::size_t>(-1);
    const int error = cd ? errno : EILSEQ;
    drain(outPointer);
    if (result != static_cast<std::size_t>(-1) || error == E2BIG) continue;
    // A character the table cannot hold: end any shift state (a stateful
    // encoding must be back in ASCII for the fallback), then the fallback.
    if (cd) {
      outPointer = buffer.data();
      outLeft = buffer.size();
      iconv(cd, nullptr, nullptr, &outPointer, &outLeft);
      drain(outPointer);
    }
    const std::size_t at = (units.size() - inLeft) / 2;
    std::size_t taken = 1;
    char32_t c = codePointAt(text, at, taken);
    if (isSurrogate(c) && fallback == Unmappable::CharacterReference)
      c = kReplacement;  // no reference names half a pair
    if (encoding_ == TextEncoding::Windows1252 && c < 0x100 && isWindows1252Gap(static_cast<unsigned char>(c))) {
      out += static_cast<char>(c);
    } else if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      appendUnmappable(c, fallback, out);
    }
    in += taken * 2;
    inLeft -= taken * 2;
  }
  if (cd) {
    char* outPointer = buffer.data();
    std::size_t outLeft = buffer.size();
    iconv(cd, nullptr, nullptr, &outPointer, &outLeft);
    drain(outPointer);
  }
  return out;
}

}  // namespace vx
