// vxsp build: generates a page's server code and writes one deployable page:
// the generated texts in server blocks ahead of the page, and each body code
// object of the page replaced by a server block running its statement.
//
// JSP:   <%@ page isELIgnored="true" %>, <%@ page import="PACKAGE.*" %> when
//        asked, the declaration text in <%! ... %>, the script text in
//        <% ... %>, then the page. Inside the blocks "%>" is written "%\>",
//        the JSP form of a "%>" that does not end the block.
// Server JavaScript: the script text in <!--SERVERSCRIPT ... -->, then the
//        page. Inside the block every ">" that follows "--" and any number of
//        backslashes gets one backslash more ("-->" becomes "--\>", "--\>"
//        becomes "--\\>"); the script server takes one away again. So no
//        "-->" of the script can end the block, and the escape is reversible.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>

#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "cli/GeneratedPage.h"
#include "host/HtmlDocument.h"

namespace vx::cli {
namespace {

struct BuildOptions {
  ScriptTarget target = ScriptTarget::Jsp;
  std::string model;
  std::string importPackage;
  std::string output;
  std::string page;
};

// Marks the OBJECT elements that hold generated body code; VXTEXT holds the statement.
constexpr std::string_view kBodyCodeMarker = "VXFOURGLWEBGENERATED";
constexpr std::string_view kBodyCodeStatement = "VXTEXT";

std::string escapeJspBlock(std::string_view java) {
  std::string out;
  out.reserve(java.size());
  for (std::size_t i = 0; i < java.size(); ++i) {
    out += java[i];
    if (java[i] == '%' && i + 1 < java.size() && java[i + 1] == '>') out += '\\';
  }
  return out;
}

std::string escapeServerScriptBlock(std::string_view script) {
  std::string out;
  out.reserve(script.size());
  for (std::size_t i = 0; i < script.size(); ++i) {
    if (script[i] == '>') {
      std::size_t start = i;  // start of the backslashes right before the '>'
      while (start > 0 && script[start - 1] == '\\') --start;
      if (start >= 2 && script[start - 1] == '-' && script[start - 2] == '-') out += '\\';
    }
    out += script[i];
  }
  return out;
}

std::string serverBlock(ScriptTarget target, std::string_view code) {
  if (target == ScriptTarget::Jsp) return "<% " + escapeJspBlock(code) + " %>";
  return "<!--SERVERSCRIPT " + escapeServerScriptBlock(code) + " -->";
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

std::string defaultOutput(const BuildOptions& options) {
  const std::string stem = std::filesystem::path(options.page).stem().string();
  return stem + (options.target == ScriptTarget::Jsp ? ".jsp" : ".zhtml");
}

int runBuild(const BuildOptions& options) {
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
  const std::string output = options.output.empty() ? defaultOutput(options) : options.output;
  std::error_code ec;
  if (std::filesystem::equivalent(output, options.page, ec)) {
    reportError("'" + output + "' is the page itself; name another output with -o");
    return kExitUsage;
  }

  GeneratedPage generated;
  const GenerationRequest request{options.target, options.page, options.model, std::nullopt};
  if (const int exitCode = generatePage(request, false, generated); exitCode != kExitOk) return exitCode;
  if (failed(generated.status)) {
    reportError("generating '" + options.page + "' failed with status " + formatStatus(generated.status));
    return kExitFailureStatus;
  }

  writeBodyCodeAsServerBlocks(options.target, generated.page.document->tree);
  std::string text;
  if (options.target == ScriptTarget::Jsp) {
    text += "<%@ page isELIgnored=\"true\" %>\r\n";
    if (!options.importPackage.empty()) text += "<%@ page import=\"" + options.importPackage + ".*\" %>\r\n";
    text += "<%!\r\n" + escapeJspBlock(toUtf8(generated.declaration)) + "\r\n%>\r\n";
    text += "<%\r\n" + escapeJspBlock(toUtf8(generated.script)) + "\r\n%>\r\n";
  } else {
    text += "<!--SERVERSCRIPT\r\n" + escapeServerScriptBlock(toUtf8(generated.script)) + "\r\n-->\r\n";
  }
  text += generated.page.html();

  std::string error;
  if (!writeFileWhole(output, text, error)) return usageError(error);
  return kExitOk;
}

}  // namespace

Command addBuildCommand(CLI::App& app) {
  auto options = std::make_shared<BuildOptions>();
  CLI::App* command = app.add_subcommand("build", "Generate a page's server code and write one deployable page");
  addTargetOption(
      *command, [options](ScriptTarget target) { options->target = target; },
      "Script target: jsp, or js for server JavaScript")
      ->required();
  command->add_option("--model", options->model, "Object model text of the page, UTF-8 (default: an empty model)");
  command->add_option("--import", options->importPackage,
                      "JSP only: import this Java package (the runtime classes) into the page");
  command->add_option("-o,--output", options->output,
                      "Page to write, whole or not at all (default: PAGE's name with .jsp or .zhtml, in the "
                      "current folder)");
  command->add_option("PAGE", options->page, "HTML page, UTF-8")->required();
  return {command, [options] { return runBuild(*options); }};
}

}  // namespace vx::cli
