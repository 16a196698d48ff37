// vxsp check: reads each page and its object model as generate does and
// reports what will go wrong before any server compiles the page, in the form
// compilers use: FILE:LINE:COLUMN: error|warning: MESSAGE [code].
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "check/CheckSupport.h"
#include "check/PageCheck.h"
#include "cli/CheckFindings.h"
#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "cli/Diagnostic.h"
#include "cli/GeneratedPage.h"
#include "cli/OutputFile.h"
#include "cli/PageFile.h"
#include "cli/ProjectFile.h"
#include "cli/SiteBuild.h"
#include "cli/SiteExclusions.h"
#include "control/ServerPageCtrl.h"
#include "host/TextCodec.h"

namespace vx::cli {
namespace {

struct CheckOptions {
  CheckTargets targets;
  std::string model;
  bool json = false;
  ColorMode color = ColorMode::Auto;
  PageOptions pageOptions;
  std::vector<std::string> pages;  // pages and site folders
};

// The code of the finding that a page or model which cannot be read gives in --json.
constexpr std::string_view kFileUnreadable = "file-unreadable";

// Line and column (characters, from 1) of a byte offset in the page source,
// which is in `encoding`, and the line it is on.
void locateInPage(std::string_view source, TextEncoding encoding, std::size_t offset, Diagnostic& report) {
  offset = std::min(offset, source.size());
  const std::string_view before = source.substr(0, offset);
  report.line = 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
  const std::size_t lineStart = before.rfind('\n') == std::string_view::npos ? 0 : before.rfind('\n') + 1;
  std::size_t lineEnd = source.find('\n', offset);
  if (lineEnd == std::string_view::npos) lineEnd = source.size();
  TextCodec codec(encoding);
  const std::u16string column = codec.decode(before.substr(lineStart));
  report.column = locate(column, column.size()).column;
  report.sourceLine = lineAround(codec.decode(source.substr(lineStart, lineEnd - lineStart)), 0);
}

// Checks one page with the model at `modelPath` (empty: an empty model); its
// findings are appended. Answers kExitUsage when the page or its model cannot
// be read, kExitOk otherwise.
int checkOnePage(const std::string& pagePath, const std::string& modelPath, const PageOptions& pageOptions,
                 CheckTargets targets, std::vector<Diagnostic>& reports) {
  PageFile file;
  if (const int exitCode = loadPageFile(pagePath, pageOptions, file); exitCode != kExitOk) return exitCode;
  std::u16string modelText;
  std::string error;
  if (!modelPath.empty() && !readModelFile(modelPath, modelText, error)) return usageError(error);

  ComPtr<CVXServerPageCtrl> control;
  if (const int exitCode = createPageControl(pageOptions.codePage, file.encoding.encoding, control);
      exitCode != kExitOk) {
    return exitCode;
  }
  ModelTextTrace trace;
  control->setReadTrace(&trace);
  const HRESULT modelStatus = control->Read(BStr(modelText));
  control->setReadTrace(nullptr);

  const std::u16string pageName = toUtf16(std::filesystem::path(pagePath).filename().string());
  const TextEncoding encoding = file.tree.textEncoding();
  PageServices page = makePageServices(std::move(file.tree), pageName);
  const PageCheckInput input{page, *control, trace, modelStatus, control->lastReadPosition(), pageName, targets};
  std::vector<Finding> findings = checkPage(input);

  // The model's own error first: findings on the page may follow from it.
  // Then the page's findings by place, then the model's.
  const auto rank = [](const Finding& finding) {
    if (finding.code == check::kModelUnreadable) return 0;
    return finding.place == FindingPlace::Page ? 1 : 2;
  };
  std::stable_sort(findings.begin(), findings.end(), [&rank](const Finding& a, const Finding& b) {
    if (rank(a) != rank(b)) return rank(a) < rank(b);
    return a.offset.value_or(0) < b.offset.value_or(0);
  });
  const std::string_view source = page.document->tree.source();
  for (const Finding& finding : findings) {
    Diagnostic report{finding.place == FindingPlace::Page ? pagePath : modelPath,
                      1,
                      1,
                      finding.severity,
                      toUtf8(finding.message),
                      toUtf8(finding.code),
                      std::nullopt};
    if (finding.offset) {
      if (finding.place == FindingPlace::Page) {
        locateInPage(source, encoding, *finding.offset, report);
      } else {
        const TextLocation where = locate(modelText, *finding.offset);
        report.line = where.line;
        report.column = where.column;
        report.sourceLine = lineAround(modelText, *finding.offset);
      }
    }
    reports.push_back(std::move(report));
  }
  return kExitOk;
}

// The pages to check: each PAGE as it is, each folder's pages as a site
// build finds them (without those its .vxspignore and vxsp.toml leave out). False with the message reported when a
// folder cannot be read.
bool pagesToCheck(const std::vector<std::string>& arguments, std::vector<std::string>& pages) {
  bool complete = true;
  for (const std::string& argument : arguments) {
    std::error_code ec;
    if (!std::filesystem::is_directory(argument, ec)) {
      pages.push_back(argument);
      continue;
    }
    // The pages a site build of the folder would build: what its .vxspignore
    // and its vxsp.toml leave out is left out here too.
    SiteContents site;
    std::string error;
    SiteExclusions exclusions;
    ProjectFile project;
    if (!exclusions.addFile((std::filesystem::path(argument) / std::string(SiteExclusions::kFileName)).string(),
                            error) ||
        !ProjectFile::read(argument, project, error)) {
      reportError(error);
      complete = false;
      continue;
    }
    for (const ProjectValue& pattern : project.exclude) exclusions.add(pattern.text);
    if (!findSitePages(argument, "", ".jsp", site, error, exclusions)) {
      reportError(error);
      complete = false;
      continue;
    }
    for (const std::string& message : site.unreadableFolders) reportError(message);
    if (!site.unreadableFolders.empty()) complete = false;
    for (const SitePage& page : site.pages) pages.push_back(page.source);
  }
  return complete;
}

// The findings as check prints them: each with its source line and caret.
std::string reportLines(const std::vector<Diagnostic>& reports, bool color) {
  std::string text;
  for (const Diagnostic& r : reports) text += formatDiagnostic(r, color);
  return text;
}

bool anyErrorIn(const std::vector<Diagnostic>& reports) {
  return std::any_of(reports.begin(), reports.end(), [](const Diagnostic& r) { return r.severity == Severity::Error; });
}

int runCheck(const CheckOptions& options) {
  std::error_code ec;
  if (!options.model.empty() && (options.pages.size() > 1 || std::filesystem::is_directory(options.pages[0], ec))) {
    return usageError("--model names one page's model; give one PAGE with it, or put each page's model beside it");
  }
  std::vector<std::string> pages;
  const bool allFound = pagesToCheck(options.pages, pages);
  std::vector<Diagnostic> reports;
  int exitCode = allFound ? kExitOk : kExitUsage;
  for (const std::string& page : pages) {
    // With --json a page that cannot be read is a finding of its own; its
    // message is said on standard error as well.
    std::optional<MessageCapture> capture;
    if (options.json) capture.emplace();
    const int pageExit =
        checkOnePage(page, pageModel(page, options.model), options.pageOptions, options.targets, reports);
    if (pageExit != kExitOk) exitCode = kExitUsage;
    if (!capture) continue;
    const std::vector<std::string> messages = capture->messages();
    capture.reset();
    for (const std::string& message : messages) {
      reportError(message);
      if (pageExit != kExitOk) {
        reports.push_back({page, 1, 1, Severity::Error, message, std::string(kFileUnreadable), std::nullopt});
      }
    }
  }

  std::string text;
  if (options.json) {
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    for (const Diagnostic& r : reports) {
      array.push_back({{"file", r.file},
                       {"line", r.line},
                       {"column", r.column},
                       {"severity", r.severity == Severity::Error ? "error" : "warning"},
                       {"message", r.message},
                       {"code", r.code}});
    }
    text = jsonLine(array);
  } else {
    text = reportLines(reports, colorOnStandardOutput(options.color));
  }
  std::string error;
  if (!writeOutput("", text, error)) return usageError(error);
  if (exitCode != kExitOk) return exitCode;
  return anyErrorIn(reports) ? kExitFailureStatus : kExitOk;
}

}  // namespace

PageCheckOutcome checkPageFindings(const std::string& pagePath, const std::string& modelPath,
                                   const PageOptions& pageOptions, CheckTargets targets) {
  std::vector<Diagnostic> reports;
  PageCheckOutcome outcome;
  outcome.exitCode = checkOnePage(pagePath, modelPath, pageOptions, targets, reports);
  outcome.anyError = anyErrorIn(reports);
  outcome.findings = reportLines(reports, false);
  return outcome;
}

Command addCheckCommand(CLI::App& app) {
  auto options = std::make_shared<CheckOptions>();
  CLI::App* command = app.add_subcommand(
      "check", "Report a page's mistakes before generation: FILE:LINE:COLUMN: error|warning: MESSAGE [code]");
  command
      ->add_option_function<std::string>(
          "--target",
          [options](const std::string& value) {
            options->targets.jsp = value != "js";
            options->targets.javaScript = value != "jsp";
          },
          "Check for this target: jsp, js (server JavaScript) or both (default)")
      ->transform(CLI::IsMember({"jsp", "js", "both"}, CLI::ignore_case));
  command->add_option("--model", options->model,
                      "Object model text of the page, UTF-8 (default: the .vxmodel file beside the page, when "
                      "there is one)");
  command->add_flag("--json", options->json,
                    "Print the findings as one JSON array of objects with file, line, column, severity, message "
                    "and code");
  addColorOption(*command, options->color);
  addEncodingOption(*command, options->pageOptions);
  addCodePageOption(*command, options->pageOptions.codePage);
  command
      ->add_option("PAGE", options->pages,
                   "HTML pages, in any encoding a browser reads, or folders: their *.html and *.htm pages, as a "
                   "site build finds them")
      ->required();
  return {command, [options] { return runCheck(*options); }};
}

}  // namespace vx::cli
