#pragma once
// Reading a page file the way every vxsp command reads one: the file is read
// into memory once (a large one into huge pages), its encoding is found as a
// browser finds it (host/EncodingSniffer.h), and it is parsed into the page tree in that
// encoding. The options that steer this (--encoding, --code-page) are added
// to a command in one call, so that every command reads pages alike.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <CLI/CLI.hpp>

#include "host/EncodingSniffer.h"
#include "host/HtmlDocument.h"
#include "host/PageBytes.h"

namespace vx::cli {

struct PageOptions {
  std::string encodingLabel;         // --encoding: empty when not given
  std::optional<unsigned> codePage;  // --code-page
};

// Adds --encoding LABEL (every command that reads a page).
void addEncodingOption(CLI::App& command, PageOptions& options);
// Adds --code-page N (every command that runs the server page control).
void addCodePageOption(CLI::App& command, std::optional<unsigned>& codePage);
// Adds --model FILE, --encoding LABEL and --code-page N, in this order: how
// the commands that generate a page's server code (generate, build) read the
// page and its object model. `model` is empty when --model is not given.
void addGenerationInputOptions(CLI::App& command, std::string& model, PageOptions& options);

// The bytes of a file (a regular file, a pipe, a device), read to its end
// into memory of their own, so that nothing another program does to the file
// afterwards reaches them. Null with `error` set (naming the file) when it
// cannot be read, or when a regular file changed while it was read (its size
// or modification time moved, or it had more or fewer bytes than it said).
std::unique_ptr<const PageBytes> readInputFile(const std::string& path, std::string& error);

struct PageFile {
  HtmlDocument tree;
  SniffedEncoding encoding;
};

// Reads and parses the page at `path`. Reports every failure on standard
// error (an unknown --encoding label, a file that cannot be read, UTF-16 of an
// odd length, a page too large) and answers kExitUsage; kExitOk otherwise. A
// guessed encoding is named in a note on standard error.
int loadPageFile(const std::string& path, const PageOptions& options, PageFile& page);

// The object model text that belongs to a page is the file beside it with the
// same stem and this extension.
inline constexpr std::string_view kModelExtension = ".vxmodel";

// Where the object model text of the page at `path` would be.
std::string modelPathFor(const std::string& path);

// The object model text that belongs to the page at `path` (modelPathFor),
// when it is there; empty otherwise.
std::string modelBeside(const std::string& path);

// The object model text of the page at `path`, by the rule every command
// follows: `modelOption` (--model) when given, else the model beside the page
// (modelBeside). A page with neither gets an empty model (the answer is
// empty), and a warning on standard error says so (warnNoModel).
std::string pageModel(const std::string& path, const std::string& modelOption);
// The warning for a page without a model; nothing when the page itself is
// not there, which its reading reports.
void warnNoModel(const std::string& path);

// Sets the system code page behind the double-byte lead-byte test of the
// object model text: --code-page when given, else the page encoding's (932,
// 936, 949 or 950), else none.
void applyCodePage(std::optional<unsigned> codePage, std::optional<TextEncoding> pageEncoding);

}  // namespace vx::cli
