#pragma once
// A finding as vxsp prints it, in the form compilers use:
//
//   FILE:LINE:COLUMN: error|warning: MESSAGE [code]
//   <the source line>
//       ^
//
// the source line and the caret under the column when the finding has a
// place in a file. On a terminal the location, the severity and the caret
// are in colour.
#include <optional>
#include <string>
#include <string_view>

#include <CLI/CLI.hpp>

#include "check/PageCheck.h"

namespace vx::cli {

enum class ColorMode { Auto, Always, Never };

// Adds --color auto|always|never to a command.
void addColorOption(CLI::App& command, ColorMode& mode);

// Whether findings written to standard output are in colour: Auto is when it
// is a terminal and neither NO_COLOR (set and not empty) nor TERM=dumb says no.
bool colorOnStandardOutput(ColorMode mode);

struct Diagnostic {
  std::string file;
  std::size_t line = 1;    // from 1
  std::size_t column = 1;  // characters, from 1
  Severity severity = Severity::Error;
  std::string message;
  std::string code;
  // The whole line the finding is on, without its line break; none for a
  // finding on a file as a whole.
  std::optional<std::u16string> sourceLine;
};

// The line of `text` that holds `offset` (UTF-16), without its line break.
std::u16string lineAround(std::u16string_view text, std::size_t offset);

// The finding's lines, each ending in "\n". Control characters in the
// message and the source line are written so that each stays one line.
std::string formatDiagnostic(const Diagnostic& diagnostic, bool color);

}  // namespace vx::cli
