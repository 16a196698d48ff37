// vxsp build: generates a page's server code and writes one deployable page:
// the generated texts in server blocks ahead of the page, and each body code
// object of the page replaced by a server block running its statement. The
// page is written in its own encoding (its byte order mark, if any, first);
// generated text that the encoding cannot hold is written as \uXXXX escapes,
// which Java and JavaScript read as the character.
//
// JSP:   <%@ page pageEncoding="E" contentType="text/html; charset=E" %>
//        with E the Java name of the page's encoding (a page in an encoding
//        that Java does not know is written in UTF-8 instead, with a note),
//        <%@ page isELIgnored="true" %>, <%@ page import="PACKAGE.*" %> with
//        the runtime's package (or the one --import names), the declaration
//        text in <%! ... %>, the script text in <% ... %>, then the page.
//        Inside the blocks "%>" is written "%\>", the JSP form of a "%>" that
//        does not end the block.
// Server JavaScript: the script text in <!--SERVERSCRIPT ... -->, then the
//        page. Inside the block every ">" that follows "--" and any number of
//        backslashes gets one backslash more ("-->" becomes "--\>", "--\>"
//        becomes "--\\>"); the script server takes one away again. So no
//        "-->" of the script can end the block, and the escape is reversible.
//
// Given a folder instead of a page, it builds every page of the folder as
// above, on several threads (SiteBuild.h).
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <memory>
#include <thread>
#include <string>
#include <string_view>
#include <vector>

#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "cli/DeployablePage.h"
#include "cli/GeneratedPage.h"
#include "cli/OutputFile.h"
#include "cli/ProgressBar.h"
#include "cli/ProjectFile.h"
#include "cli/SiteBuild.h"
#include "cli/SiteOutputFolder.h"
#include "host/HtmlDocument.h"
#include "host/TextCodec.h"

namespace vx::cli {
namespace {

struct BuildOptions {
  ScriptTarget target = ScriptTarget::Jsp;
  std::string model;
  std::string importPackage;
  std::string output;
  std::string page;  // a page, or a site folder
  PageOptions pageOptions;
  unsigned jobs = 0;  // site: workers; 0 for one per processor
  bool quiet = false;  // site: no progress bar
  bool targetGiven = false;
  std::vector<std::string> exclude;  // site: --exclude patterns
  bool watch = false;                // site: build again what changes
};

// The options that change what a page's output holds, as one text: a site's
// page is written anew when they change. An option added to BuildOptions that
// changes the output belongs here too.
std::string outputOptionsKey(const BuildOptions& options) {
  return std::string(options.target == ScriptTarget::Jsp ? "jsp" : "js") + "\n" + options.importPackage + "\n" +
         options.pageOptions.encodingLabel + "\n" +
         (options.pageOptions.codePage ? std::to_string(*options.pageOptions.codePage) : std::string("-"));
}

// The Java package of the runtime library (runtime/), which the JSP page imports unless --import names another.
constexpr std::u16string_view kRuntimePackage = u"vxserverpage.runtime";

// Marks the OBJECT elements that hold generated body code; VXTEXT holds the statement.
constexpr std::string_view kBodyCodeMarker = "VXFOURGLWEBGENERATED";
constexpr std::string_view kBodyCodeStatement = "VXTEXT";

// Where a block's code needs a backslash: before a '>' that would end the
// block, "%>" in a JSP block, "-->" in a server JavaScript comment (also with
// backslashes between the "--" and the '>'). Both rules look at ASCII
// characters only, so they apply alike to UTF-16 text and to the bytes of any
// encoding the tree holds texts in.
enum class BlockKind { Jsp, ServerScript };

template <class Char>
bool needsBackslashBefore(BlockKind kind, std::basic_string_view<Char> code, std::size_t i) {
  if (code[i] != Char('>')) return false;
  if (kind == BlockKind::Jsp) return i > 0 && code[i - 1] == Char('%');
  std::size_t start = i;  // start of the backslashes right before the '>'
  while (start > 0 && code[start - 1] == Char('\\')) --start;
  return start >= 2 && code[start - 1] == Char('-') && code[start - 2] == Char('-');
}

template <class Char>
std::basic_string<Char> escapeBlock(BlockKind kind, std::basic_string_view<Char> code) {
  std::basic_string<Char> out;
  out.reserve(code.size());
  for (std::size_t i = 0; i < code.size(); ++i) {
    if (needsBackslashBefore(kind, code, i)) out += Char('\\');
    out += code[i];
  }
  return out;
}

std::string serverBlock(ScriptTarget target, std::string_view code) {
  if (target == ScriptTarget::Jsp) return "<% " + escapeBlock(BlockKind::Jsp, code) + " %>";
  return "<!--SERVERSCRIPT " + escapeBlock(BlockKind::ServerScript, code) + " -->";
}

// Replaces each body code object by a server block of its statement. The
// object stays in the tree, hidden, so nothing else moves.
void writeBodyCodeAsServerBlocks(ScriptTarget target, HtmlDocument& tree) {
  for (HtmlNode object : tree.findElementsWithAttribute(kBodyCodeMarker)) {
    const std::string statement(object.attribute(kBodyCodeStatement).value_or(std::string_view()));
    HtmlNode block = tree.createText(serverBlock(target, statement));
    block.setKind(target == ScriptTarget::Jsp ? NodeKind::ServerBlock : NodeKind::Comment);
    object.parent().insertChild(object, block);
    object.setKind(NodeKind::Hidden);
  }
}

bool isJavaPackageName(std::string_view name) {
  bool segmentStart = true;
  for (const char c : name) {
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == '$';
    const bool digit = c >= '0' && c <= '9';
    if (c == '.') {
      if (segmentStart) return false;
      segmentStart = true;
    } else if (letter || (digit && !segmentStart)) {
      segmentStart = false;
    } else {
      return false;
    }
  }
  return !segmentStart;
}

std::string outputExtension(ScriptTarget target) { return target == ScriptTarget::Jsp ? ".jsp" : ".zhtml"; }

std::string defaultOutput(const BuildOptions& options) {
  return std::filesystem::path(options.page).stem().string() + outputExtension(options.target);
}

// Writes `code` escaped for a block of `kind`, in `codec`'s encoding, a piece
// at a time.
void writeBlockCode(HtmlSink& out, TextCodec& codec, BlockKind kind, std::u16string_view code) {
  std::u16string piece;
  forEachTextPiece(code, [&](std::size_t begin, std::size_t end) {
    piece.clear();
    for (std::size_t i = begin; i < end; ++i) {
      if (needsBackslashBefore(kind, code, i)) piece += u'\\';
      piece += code[i];
    }
    out.write(codec.encode(piece, Unmappable::JavaEscape));
  });
}

// The text ahead of the page: directives and the generated code.
void writePrefix(HtmlSink& out, TextCodec& codec, ScriptTarget target, const std::string& importPackage,
                 const GeneratedPage& generated, std::string_view javaCharset) {
  auto text = [&](std::u16string_view piece) { out.write(codec.encode(piece, Unmappable::JavaEscape)); };
  if (target == ScriptTarget::Jsp) {
    const std::u16string charset = toUtf16(javaCharset);
    text(u"<%@ page pageEncoding=\"" + charset + u"\" contentType=\"text/html; charset=" + charset + u"\" %>\r\n");
    text(u"<%@ page isELIgnored=\"true\" %>\r\n");
    const std::u16string package = importPackage.empty() ? std::u16string(kRuntimePackage) : toUtf16(importPackage);
    text(u"<%@ page import=\"" + package + u".*\" %>\r\n");
    text(u"<%!\r\n");
    writeBlockCode(out, codec, BlockKind::Jsp, generated.declaration);
    text(u"\r\n%>\r\n<%\r\n");
    writeBlockCode(out, codec, BlockKind::Jsp, generated.script);
    text(u"\r\n%>\r\n");
  } else {
    text(u"<!--SERVERSCRIPT\r\n");
    writeBlockCode(out, codec, BlockKind::ServerScript, generated.script);
    text(u"\r\n-->\r\n");
  }
}

}  // namespace

TextEncoding writeDeployablePage(ScriptTarget target, const std::string& importPackage, GeneratedPage& generated,
                                 HtmlSink& out) {
  HtmlDocument& tree = generated.page.document->tree;
  writeBodyCodeAsServerBlocks(target, tree);

  // The page's encoding, unless the JSP compiler cannot read it.
  TextEncoding encoding = generated.encoding.encoding;
  std::string_view javaCharset = encodingInfo(encoding).javaName;
  if (target == ScriptTarget::Jsp && javaCharset.empty()) {
    encoding = TextEncoding::Utf8;
    javaCharset = encodingInfo(encoding).javaName;
  }
  TextCodec codec(encoding);
  // A byte order mark can only stand first. The JSP compiler finds a UTF-16
  // page's directives only behind one, so such a page always gets one.
  std::string_view byteOrderMark = tree.byteOrderMark();
  if (encoding == TextEncoding::Utf16Le) byteOrderMark = "\xFF\xFE";
  if (encoding == TextEncoding::Utf16Be) byteOrderMark = "\xFE\xFF";
  if (encoding != tree.encoding()) byteOrderMark = {};
  out.write(byteOrderMark);
  writePrefix(out, codec, target, importPackage, generated, javaCharset);
  if (encoding == tree.encoding()) {
    tree.write(out, false);
  } else {
    std::string page;
    StringSink sink(page);
    tree.write(sink, false);
    out.write(codec.encode(TextCodec(tree.encoding()).decode(page), Unmappable::CharacterReference));
  }
  return encoding;
}

namespace {

// Generates `job.source` and writes its deployable page to `job.output`,
// whole or not at all (nothing when `stopping` turns true before the page is
// complete). A page of a site (`site` given) has its output's folder made
// first and is handed to the site's batch instead of being put in place here.
int buildPage(const BuildOptions& options, const SitePage& job, const SitePageWork* site) {
  const std::string& output = job.output;
  std::string error;
  GeneratedPage generated;
  const GenerationRequest request{options.target, job.source, options.pageOptions, job.model, std::nullopt};
  if (const int exitCode = generatePage(request, false, generated); exitCode != kExitOk) return exitCode;
  if (failed(generated.status)) return reportGenerationFailure(request, generated);

  const TextEncoding pageEncoding = generated.encoding.encoding;
  if (options.target == ScriptTarget::Jsp && encodingInfo(pageEncoding).javaName.empty()) {
    reportError("note: Java has no charset for " + std::string(encodingName(pageEncoding)) + "; " +
                quotedPath(output) + " is written in UTF-8");
  }
  // A site's page is written only inside its output folder: a symbolic link
  // standing in for a folder fails the page, one standing in for the page is
  // replaced by it.
  if (site && !makeSiteOutputFolders(options.output, output, error)) return usageError(error);
  OutputFile out;
  if (!out.open(output, error, site ? OutputFile::Links::Replace : OutputFile::Links::Follow)) {
    return usageError(error);
  }
  writeDeployablePage(options.target, options.importPackage, generated, out);
  if (site && site->stopping.load()) return kExitFailureStatus;  // the output, never committed, goes
  const bool committed = site ? out.commitInto(site->batch, site->tag, error) : out.commit(error);
  if (!committed) return usageError(error);
  return kExitOk;
}

std::string temporaryFiles(std::size_t count) {
  return std::to_string(count) + (count == 1 ? " temporary file" : " temporary files");
}

// Removes the temporary files of `output` (beside the file it names) that a
// run killed before it could clean up left, and says how many.
void removeWhatAKilledRunLeft(const std::string& output, const struct timespec& runStart) {
  const std::filesystem::path target = resolvedOutputPath(output);
  const std::string name = target.filename().string();
  const std::string folder = target.has_parent_path() ? target.parent_path().string() : std::string(".");
  const std::size_t removed =
      removeLeftTemporaries(folder, [&name](std::string_view candidate) { return candidate == name; }, runStart);
  if (removed > 0) {
    reportError("note: removed " + temporaryFiles(removed) + " of " + quotedPath(output) + " that an earlier run left");
  }
}

int runSiteBuild(const BuildOptions& options, const struct timespec& runStart) {
  const std::string& site = options.page;
  if (!options.model.empty()) {
    return usageError("--model names one page's model; in a site folder each page's model is the .vxmodel file "
                      "beside it");
  }
  if (options.output.empty()) return usageError("building the site folder " + quotedPath(site) + " needs -o OUTDIR");
  std::error_code ec;
  if (std::filesystem::exists(options.output, ec) && !std::filesystem::is_directory(options.output, ec)) {
    return usageError("-o " + quotedPath(options.output) + " is not a folder; a site is built into a folder");
  }
  SiteBuildRequest request;
  request.siteDir = site;
  request.outDir = options.output;
  request.outputExtension = outputExtension(options.target);
  request.exclude = options.exclude;
  request.watch = options.watch;
  request.runStart = runStart;
  request.settings.workers = options.jobs != 0 ? options.jobs : std::max(1u, std::thread::hardware_concurrency());
  request.settings.progress = !options.quiet && isTerminal(STDERR_FILENO);
  request.settings.optionsKey = outputOptionsKey(options);
  return buildSite(request,
                   [&options](const SitePage& page, const SitePageWork& work) { return buildPage(options, page, &work); });
}

// Takes from the site's vxsp.toml what the command line did not give; its
// exclusions come before those of --exclude, so that these win.
int applyProjectFile(BuildOptions& options) {
  // A site folder that cannot be read is said as such, not as its vxsp.toml.
  std::error_code ec;
  const std::filesystem::directory_iterator readable(options.page, ec);
  if (ec) return usageError("cannot read the site folder " + quotedPath(options.page) + ": " + ec.message());
  ProjectFile project;
  std::string error;
  if (!ProjectFile::read(options.page, project, error)) return usageError(error);
  if (project.target && !options.targetGiven) {
    options.target = project.target->text == "jsp" ? ScriptTarget::Jsp : ScriptTarget::JavaScript;
    options.targetGiven = true;
  }
  // The file's import is for JSP builds; a js build (--target js) leaves it aside.
  if (project.import && options.importPackage.empty() && options.target == ScriptTarget::Jsp) {
    if (!isJavaPackageName(project.import->text)) {
      return usageError(project.import->where + ": expected a Java package name for 'import', not \"" +
                        project.import->text + "\"");
    }
    options.importPackage = project.import->text;
  }
  if (project.encoding && options.pageOptions.encodingLabel.empty()) {
    options.pageOptions.encodingLabel = project.encoding->text;
  }
  std::vector<std::string> exclude;
  for (const ProjectValue& pattern : project.exclude) exclude.push_back(pattern.text);
  exclude.insert(exclude.end(), options.exclude.begin(), options.exclude.end());
  options.exclude = std::move(exclude);
  return kExitOk;
}

int runBuild(BuildOptions options) {
  std::error_code ec;
  const bool site = std::filesystem::is_directory(options.page, ec);
  if (site) {
    if (const int read = applyProjectFile(options); read != kExitOk) return read;
  } else if (options.watch || !options.exclude.empty()) {
    return usageError(std::string(options.watch ? "--watch" : "--exclude") + " applies to a site folder only");
  }
  if (!options.targetGiven) return usageError("--target is required");
  if (!options.importPackage.empty()) {
    if (options.target != ScriptTarget::Jsp) {
      reportError("--import applies to --target jsp only");
      return kExitUsage;
    }
    if (!isJavaPackageName(options.importPackage)) {
      reportError("--import: '" + options.importPackage + "' is not a Java package name");
      return kExitUsage;
    }
  }
  struct timespec runStart {};
  ::clock_gettime(CLOCK_REALTIME, &runStart);
  if (site) return runSiteBuild(options, runStart);

  const std::string output = options.output.empty() ? defaultOutput(options) : options.output;
  std::string error;
  if (!checkNotAnInput(output, {options.page, options.model}, error)) return usageError(error);
  if (!namesStandardOutput(output)) removeWhatAKilledRunLeft(output, runStart);
  return buildPage(options, SitePage{options.page, options.model, output, {}, {}}, nullptr);
}

}  // namespace

Command addBuildCommand(CLI::App& app) {
  auto options = std::make_shared<BuildOptions>();
  CLI::App* command = app.add_subcommand(
      "build",
      "Generate a page's server code and write one deployable page; or, given a folder, build every .html and .htm "
      "page under it (each with the .vxmodel file beside it) into OUTDIR on several threads");
  addTargetOption(
      *command,
      [options](ScriptTarget target) {
        options->target = target;
        options->targetGiven = true;
      },
      "Script target: jsp, or js for server JavaScript (required; for a site folder its vxsp.toml may give it)");
  command->add_option("--model", options->model, "Object model text of the page, UTF-8 (default: an empty model)");
  addEncodingOption(*command, options->pageOptions);
  addCodePageOption(*command, options->pageOptions.codePage);
  command->add_option("--import", options->importPackage,
                      "JSP only: import this Java package of runtime classes into the page (default: vxserverpage.runtime)");
  command->add_option("-o,--output", options->output,
                      "Page to write, whole or not at all, in the page's encoding (default: PAGE's name with .jsp "
                      "or .zhtml, in the current folder); for a site folder, the folder OUTDIR to build it into "
                      "(required), each page at its relative path");
  command->add_option("-j,--jobs", options->jobs, "Site folder: build on N threads (default: one per processor)")
      ->check(CLI::Range(1, 64));
  command->add_flag("--quiet", options->quiet, "Site folder: no progress bar, only the summary");
  command->add_option("--exclude", options->exclude,
                      "Site folder: leave out the pages (or folders) this pattern matches, in the syntax of "
                      ".gitignore, as the lines of the site's .vxspignore; may be given more than once")
      ->allow_extra_args(false);
  command->add_flag("--watch", options->watch,
                    "Site folder: after the build, keep watching the site and build again what changes, a line "
                    "for each page written; Ctrl-C stops");
  command->add_option("PAGE", options->page, "HTML page, in any encoding a browser reads, or a site folder")
      ->required();
  command->footer(
      "A site folder may hold vxsp.toml: target, import, encoding (strings) and exclude (an array of patterns); "
      "the command line wins. Only pages whose page, model, options or vxsp changed are written; outputs of pages "
      "that are gone, left out or failed are removed, as the record .vxsp-build.json in OUTDIR lists them.");
  return {command, [options] { return runBuild(*options); }};
}

}  // namespace vx::cli
