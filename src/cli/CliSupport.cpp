/*
 * Shared helpers for the subcommands. They read a file and check that it is UTF-8, convert between
 * UTF-8 and UTF-16, turn a UTF-16 offset into a line and column, and format statuses. They also
 * send error messages to standard error or to the innermost MessageCapture of the calling thread.
 * The read-failure messages join locate with describeReadStop to point at the place in the text
 * where reading stopped.
 */
#include "cli/CliSupport.h"

#include <utf8.h>

#include <cstdio>
#include <iostream>
#include <memory>

#include "cli/PageFile.h"
#include "model/ModelTextReader.h"

namespace vx::cli {

std::string quotedPath(const std::string& path) { return "'" + path + "'"; }

bool readUtf8File(const std::string& path, std::string& bytes, std::string& error) {
  const std::unique_ptr<const PageBytes> file = readInputFile(path, error);
  if (!file) return false;
  bytes.assign(file->bytes());
  // find_invalid answers end() when every byte is valid UTF-8.
  const auto bad = utf8::find_invalid(bytes.begin(), bytes.end());
  if (bad != bytes.end()) {
    char hex[8];
    // The byte goes through unsigned char first because char may be signed. A direct cast of byte
    // 0xC3 would print as 0xFFFFFFC3.
    std::snprintf(hex, sizeof hex, "0x%02X", static_cast<unsigned>(static_cast<unsigned char>(*bad)));
    error = quotedPath(path) + " is not valid UTF-8: bad byte " + hex + " at byte offset " +
            std::to_string(bad - bytes.begin());
    return false;
  }
  return true;
}

std::u16string toUtf16(std::string_view utf8) {
  std::u16string out;
  // A text never has more UTF-16 units than UTF-8 bytes, so this reserve is enough.
  out.reserve(utf8.size());
  utf8::utf8to16(utf8.begin(), utf8.end(), std::back_inserter(out));
  return out;
}

std::string toUtf8(std::u16string_view utf16) {
  std::string out;
  out.reserve(utf16.size());
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    char32_t c = utf16[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
      // For example, D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, and the low half is
      // skipped.
      c = 0x10000 + ((c - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      // A high surrogate without a low one, or a lone low surrogate, becomes U+FFFD.
      c = 0xFFFD;
    }
    utf8::append(static_cast<std::uint32_t>(c), std::back_inserter(out));
  }
  return out;
}

std::string formatStatus(HRESULT status) {
  char text[16];
  // The value goes through uint32_t so that a failure status such as 0x80004005 prints as eight
  // digits.
  std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(static_cast<std::uint32_t>(status)));
  return text;
}

TextLocation locate(std::u16string_view text, std::size_t offset) {
  TextLocation where;
  // An offset past the text clamps to its end.
  const std::size_t end = offset < text.size() ? offset : text.size();
  for (std::size_t i = 0; i < end; ++i) {
    const char16_t c = text[i];
    if (c == u'\n') {
      ++where.line;
      where.column = 1;
    } else if (c < 0xDC00 || c > 0xDFFF || i == 0 || text[i - 1] < 0xD800 || text[i - 1] > 0xDBFF) {
      ++where.column;  // the low half of a surrogate pair does not count again
    }
  }
  return where;
}

namespace {
// The pointer is thread_local, so a capture takes only its own thread's messages. Each capture
// links to the one it replaced, forming a stack.
thread_local MessageCapture* currentCapture = nullptr;
}

MessageCapture::MessageCapture() : previous_(currentCapture) { currentCapture = this; }
// Restoring the previous capture requires captures on a thread to end in the reverse order of
// their making.
MessageCapture::~MessageCapture() { currentCapture = previous_; }

void reportError(std::string_view message) {
  if (currentCapture) {
    currentCapture->messages_.emplace_back(message);
  } else {
    std::cerr << "vxsp: " << message << '\n';
  }
}

int usageError(std::string_view message) {
  reportError(message);
  return kExitUsage;
}

bool readModelFile(const std::string& path, std::u16string& text, std::string& error) {
  std::string bytes;
  if (!readUtf8File(path, bytes, error)) return false;
  std::string_view content = bytes;
  // These three bytes are the UTF-8 byte order mark.
  if (content.starts_with("\xEF\xBB\xBF")) content.remove_prefix(3);
  text = toUtf16(content);
  return true;
}

nlohmann::ordered_json readStopJson(std::u16string_view text, std::size_t position) {
  const TextLocation where = locate(text, position);
  // ordered_json keeps the keys in the order written: position, line, column.
  return {{"position", position}, {"line", where.line}, {"column", where.column}};
}

std::string jsonLine(const nlohmann::ordered_json& object) {
  // An indent of -1 puts the object on one line. ensure_ascii false leaves non-ASCII characters as
  // UTF-8.
  return object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

std::string textReadFailure(const std::string& path, std::u16string_view text, std::string_view what, HRESULT status,
                            std::size_t position, std::u16string_view expected) {
  const TextLocation where = locate(text, position);
  std::string message = path + ":" + std::to_string(where.line) + ":" + std::to_string(where.column) + ": " +
                        std::string(what) + " does not read: ";
  // With no expected text to describe, the message falls back to the status.
  if (expected.empty()) return message + "the reader stopped here (status " + formatStatus(status) + ")";
  return message + toUtf8(describeReadStop(text, position, expected));
}

std::string modelReadFailure(const std::string& path, std::u16string_view text, HRESULT status, std::size_t position,
                             std::u16string_view expected) {
  return textReadFailure(path, text, "the model", status, position, expected);
}

}  // namespace vx::cli
