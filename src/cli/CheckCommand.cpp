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

#include "check/PageCheck.h"
#include "cli/CheckFindings.h"
#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "cli/GeneratedPage.h"
#include "cli/OutputFile.h"
#include "cli/PageFile.h"
#include "control/ServerPageCtrl.h"
#include "host/TextCodec.h"

namespace vx::cli {
namespace {

struct CheckOptions {
  CheckTargets targets;
  std::string model;
  bool json = false;
  PageOptions pageOptions;
  std::vector<std::string> pages;
};

struct Report {
  std::string file;
  TextLocation where;
  Severity severity;
  std::string message;
  std::string code;
};

// Line and column (characters, from 1) of a byte offset in the page source,
// which is in `encoding`.
TextLocation locateInPage(std::string_view source, TextEncoding encoding, std::size_t offset) {
  offset = std::min(offset, source.size());
  const std::string_view before = source.substr(0, offset);
  TextLocation where;
  where.line = 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
  const std::size_t lineStart = before.rfind('\n') == std::string_view::npos ? 0 : before.rfind('\n') + 1;
  const std::u16string column = TextCodec(encoding).decode(before.substr(lineStart));
  where.column = locate(column, column.size()).column;
  return where;
}

// Checks one page with the model at `modelPath` (empty: an empty model); its
// reports are appended. Answers kExitUsage when the page or its model cannot
// be read, kExitOk otherwise.
int checkOnePage(const std::string& pagePath, const std::string& modelPath, const PageOptions& pageOptions,
                 CheckTargets targets, std::vector<Report>& reports) {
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

  // Page findings by place first, then the model's.
  std::stable_sort(findings.begin(), findings.end(), [](const Finding& a, const Finding& b) {
    if (a.place != b.place) return a.place == FindingPlace::Page;
    return a.offset.value_or(0) < b.offset.value_or(0);
  });
  const std::string_view source = page.document->tree.source();
  for (const Finding& finding : findings) {
    Report report{finding.place == FindingPlace::Page ? pagePath : modelPath, TextLocation{}, finding.severity,
                  toUtf8(finding.message), toUtf8(finding.code)};
    if (finding.offset) {
      report.where = finding.place == FindingPlace::Page ? locateInPage(source, encoding, *finding.offset)
                                                         : locate(modelText, *finding.offset);
    }
    reports.push_back(std::move(report));
  }
  return kExitOk;
}

std::string severityName(Severity severity) { return severity == Severity::Error ? "error" : "warning"; }

// A message for the one-line form: a control character that a page may hold
// in a name (a NUL, a line break) is written as \xNN, so that every finding
// stays one readable line. JSON escapes them itself.
std::string oneLine(std::string_view message) {
  std::string out;
  out.reserve(message.size());
  for (const char c : message) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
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

// The findings in the one-line form, one a line.
std::string reportLines(const std::vector<Report>& reports) {
  std::string text;
  for (const Report& r : reports) {
    text += r.file + ":" + std::to_string(r.where.line) + ":" + std::to_string(r.where.column) + ": " +
            severityName(r.severity) + ": " + oneLine(r.message) + " [" + r.code + "]\n";
  }
  return text;
}

bool anyErrorIn(const std::vector<Report>& reports) {
  return std::any_of(reports.begin(), reports.end(), [](const Report& r) { return r.severity == Severity::Error; });
}

int runCheck(const CheckOptions& options) {
  if (!options.model.empty() && options.pages.size() > 1) {
    return usageError("--model names one page's model; give one PAGE with it, or put each page's model beside it");
  }
  std::vector<Report> reports;
  int exitCode = kExitOk;
  for (const std::string& page : options.pages) {
    const int pageExit =
        checkOnePage(page, pageModel(page, options.model), options.pageOptions, options.targets, reports);
    if (pageExit != kExitOk) exitCode = kExitUsage;
  }

  std::string text;
  if (options.json) {
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    for (const Report& r : reports) {
      array.push_back({{"file", r.file},
                       {"line", r.where.line},
                       {"column", r.where.column},
                       {"severity", severityName(r.severity)},
                       {"message", r.message},
                       {"code", r.code}});
    }
    text = jsonLine(array);
  } else {
    text = reportLines(reports);
  }
  std::string error;
  if (!writeOutput("", text, error)) return usageError(error);
  if (exitCode != kExitOk) return exitCode;
  return anyErrorIn(reports) ? kExitFailureStatus : kExitOk;
}

}  // namespace

PageCheckOutcome checkPageFindings(const std::string& pagePath, const std::string& modelPath,
                                   const PageOptions& pageOptions, CheckTargets targets) {
  std::vector<Report> reports;
  PageCheckOutcome outcome;
  outcome.exitCode = checkOnePage(pagePath, modelPath, pageOptions, targets, reports);
  outcome.anyError = anyErrorIn(reports);
  outcome.findings = reportLines(reports);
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
      ->check(CLI::IsMember({"jsp", "js", "both"}));
  command->add_option("--model", options->model,
                      "Object model text of the page, UTF-8 (default: the .vxmodel file beside the page, when "
                      "there is one)");
  command->add_flag("--json", options->json,
                    "Print the findings as one JSON array of objects with file, line, column, severity, message "
                    "and code");
  addEncodingOption(*command, options->pageOptions);
  addCodePageOption(*command, options->pageOptions.codePage);
  command->add_option("PAGE", options->pages, "HTML pages, in any encoding a browser reads")->required();
  return {command, [options] { return runCheck(*options); }};
}

}  // namespace vx::cli
