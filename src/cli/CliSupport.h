#pragma once
// Helpers shared by the vxsp subcommands: exit codes, reading text files,
// UTF-8 <-> UTF-16 conversion and status formatting. Pages are read through
// PageFile.h, outputs written through OutputFile.h.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Status.h"

namespace vx::cli {

// Exit codes of every subcommand.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailureStatus = 1;  // the control answered a failure status
inline constexpr int kExitUsage = 2;          // bad command line, unreadable or malformed input, unwritable output

// Reads the whole file at `path` (an object model text), which must hold UTF-8. On failure returns
// false and sets `error` to a message naming the file: the system's reason
// when it cannot be read, the byte offset of the first bad byte when it is not
// UTF-8.
bool readUtf8File(const std::string& path, std::string& bytes, std::string& error);

// Reads an object model text file (UTF-8) as readUtf8File does, without a
// leading byte order mark: some editors write one, it is not part of the
// model text, and the reader would stop at it.
bool readModelFile(const std::string& path, std::u16string& text, std::string& error);

// Conversions for text that crosses into and out of the control. The input of
// toUtf16 must be valid UTF-8 (readUtf8File checks it); toUtf8 turns an
// unpaired surrogate into U+FFFD rather than failing.
std::u16string toUtf16(std::string_view utf8);
std::string toUtf8(std::u16string_view utf16);

// Cuts `text` into pieces of some 32,000 characters, each ending after an
// ASCII character (or at the text's end), and calls piece(begin, end) for
// each in order. Converting or encoding the pieces one by one gives the
// bytes of the whole text converted at once (no surrogate pair is cut, and a
// stateful encoding is back in ASCII at every cut), without a copy of a
// generated text of megabytes.
template <class Piece>
void forEachTextPiece(std::u16string_view text, Piece&& piece) {
  constexpr std::size_t kPieceLength = 32 * 1024;
  std::size_t begin = 0;
  while (begin < text.size()) {
    std::size_t end = std::min(text.size(), begin + kPieceLength);
    while (end < text.size() && text[end - 1] >= 0x80) ++end;
    piece(begin, end);
    begin = end;
  }
}

// A status as "0x" and eight upper-case hex digits, e.g. "0x80004005".
std::string formatStatus(HRESULT status);

// Line and column (both from 1) of a UTF-16 offset in `text`. Lines end at a
// line feed; the column counts characters, a surrogate pair as one.
struct TextLocation {
  std::size_t line = 1;
  std::size_t column = 1;
};
TextLocation locate(std::u16string_view text, std::size_t offset);

// A path as messages show it: in single quotes.
std::string quotedPath(const std::string& path);

// Prints "vxsp: " and the message on standard error, or, while a
// MessageCapture lives on the calling thread, keeps it there.
void reportError(std::string_view message);

// Collects the messages that reportError (and usageError) get on this thread
// while it lives, instead of printing them: a site build reports each page's
// messages in its summary, not as they come from several threads at once.
class MessageCapture {
 public:
  MessageCapture();
  ~MessageCapture();
  MessageCapture(const MessageCapture&) = delete;
  MessageCapture& operator=(const MessageCapture&) = delete;

  const std::vector<std::string>& messages() const noexcept { return messages_; }

 private:
  friend void reportError(std::string_view message);
  MessageCapture* previous_;
  std::vector<std::string> messages_;
};
// Reports the message and answers kExitUsage, for bad input or output.
int usageError(std::string_view message);

// Where reading a model text stopped, as JSON: {"position": N, "line": L,
// "column": C}; the one form every subcommand reports it in.
nlohmann::ordered_json readStopJson(std::u16string_view text, std::size_t position);

// One JSON object on one line, as the subcommands print it: characters that
// are not valid UTF-8 come out as U+FFFD.
std::string jsonLine(const nlohmann::ordered_json& object);

// "PATH:LINE:COLUMN: WHAT does not read: expected E, found F" for a text
// whose Read stopped at `position`, `expected` being what the reader
// expected there (lastReadExpected()); modelReadFailure says "the model".
// Without `expected` the status is named instead.
std::string textReadFailure(const std::string& path, std::u16string_view text, std::string_view what, HRESULT status,
                            std::size_t position, std::u16string_view expected = {});
std::string modelReadFailure(const std::string& path, std::u16string_view text, HRESULT status, std::size_t position,
                             std::u16string_view expected = {});

}  // namespace vx::cli
