#include "cli/Diagnostic.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "cli/CliSupport.h"

namespace vx::cli {
namespace {

constexpr std::string_view kBold = "\x1b[1m";
constexpr std::string_view kRed = "\x1b[1;31m";
constexpr std::string_view kMagenta = "\x1b[1;35m";
constexpr std::string_view kGreen = "\x1b[1;32m";
constexpr std::string_view kReset = "\x1b[0m";

// Lines longer than this are shown as a window around the column, with
// "..." where they are cut: a minified page may be one line of megabytes.
constexpr std::size_t kLongestShownLine = 200;
constexpr std::size_t kShownBeforeColumn = 80;
constexpr std::size_t kEllipsisLength = 3;

bool isControl(char32_t c) { return c < 0x20 || c == 0x7F; }

// A message for the one-line form: a control character that a page may hold
// in a name (a NUL, a line break) is written as \xNN. JSON escapes them itself.
std::string oneLine(std::string_view message) {
  std::string out;
  out.reserve(message.size());
  for (const char c : message) {
    const auto byte = static_cast<unsigned char>(c);
    if (isControl(byte)) {
      static constexpr char kHex[] = "0123456789ABCDEF";
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    } else {
      out += c;
    }
  }
  return out;
}

// The characters of a UTF-16 line (a surrogate pair as one), so that a
// column is an index.
std::vector<std::u16string_view> charactersOf(std::u16string_view line) {
  std::vector<std::u16string_view> characters;
  for (std::size_t i = 0; i < line.size();) {
    const bool pair =
        line[i] >= 0xD800 && line[i] < 0xDC00 && i + 1 < line.size() && line[i + 1] >= 0xDC00 && line[i + 1] < 0xE000;
    const std::size_t length = pair ? 2 : 1;
    characters.push_back(line.substr(i, length));
    i += length;
  }
  return characters;
}

// The source line and the caret line under `column`. A tab stays a tab in
// both, so the caret stands under its character at any tab width; other
// control characters are shown as '?'.
std::pair<std::string, std::string> sourceAndCaret(std::u16string_view line, std::size_t column) {
  const std::vector<std::u16string_view> characters = charactersOf(line);
  std::size_t index = column == 0 ? 0 : column - 1;
  std::size_t first = 0;
  std::size_t last = characters.size();
  if (characters.size() > kLongestShownLine) {
    first = index > kShownBeforeColumn ? index - kShownBeforeColumn : 0;
    last = std::min(characters.size(), first + kLongestShownLine);
  }
  std::string source = first > 0 ? "..." : "";
  std::string caret(first > 0 ? kEllipsisLength : 0, ' ');
  for (std::size_t i = first; i < last; ++i) {
    const std::u16string_view character = characters[i];
    const bool tab = character == u"\t";
    if (tab) {
      source += '\t';
    } else if (character.size() == 1 && isControl(character[0])) {
      source += '?';
    } else {
      source += toUtf8(character);
    }
    if (i < index) caret += tab ? '\t' : ' ';
  }
  if (last < characters.size()) source += "...";
  caret += '^';
  return {source, caret};
}

}  // namespace

void addColorOption(CLI::App& command, ColorMode& mode) {
  command
      .add_option_function<std::string>(
          "--color",
          [&mode](const std::string& value) {
            mode = value == "always" ? ColorMode::Always : value == "never" ? ColorMode::Never : ColorMode::Auto;
          },
          "Colour the findings: auto (on a terminal, unless NO_COLOR is set or TERM is dumb; the default), "
          "always or never")
      ->transform(CLI::IsMember({"auto", "always", "never"}, CLI::ignore_case));
}

bool colorOnStandardOutput(ColorMode mode) {
  if (mode != ColorMode::Auto) return mode == ColorMode::Always;
  const char* noColor = std::getenv("NO_COLOR");
  if (noColor && *noColor) return false;
  const char* term = std::getenv("TERM");
  if (term && std::strcmp(term, "dumb") == 0) return false;
  return ::isatty(STDOUT_FILENO) == 1;
}

std::u16string lineAround(std::u16string_view text, std::size_t offset) {
  offset = std::min(offset, text.size());
  const std::size_t lineFeed = text.substr(0, offset).rfind(u'\n');
  const std::size_t start = lineFeed == std::u16string_view::npos ? 0 : lineFeed + 1;
  std::size_t end = text.find(u'\n', offset);
  if (end == std::u16string_view::npos) end = text.size();
  if (end > start && text[end - 1] == u'\r') --end;
  return std::u16string(text.substr(start, end - start));
}

std::string formatDiagnostic(const Diagnostic& d, bool color) {
  const auto paint = [color](std::string_view style, const std::string& text) {
    return color ? std::string(style) + text + std::string(kReset) : text;
  };
  const bool error = d.severity == Severity::Error;
  std::string out = paint(kBold, d.file + ":" + std::to_string(d.line) + ":" + std::to_string(d.column) + ":") + " " +
                    paint(error ? kRed : kMagenta, error ? "error:" : "warning:") + " " + oneLine(d.message) + " [" +
                    d.code + "]\n";
  if (d.sourceLine) {
    const auto [source, caret] = sourceAndCaret(*d.sourceLine, d.column);
    out += source + "\n" + paint(kGreen, caret) + "\n";
  }
  return out;
}

}  // namespace vx::cli
