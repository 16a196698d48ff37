// vxsp build: checks a page as `vxsp check` does, refuses it when a finding
// is an error (unless --no-check), generates its server code and writes one
// deployable page (control/DeployablePage.h) whole or not at all. Given a
// folder instead of a page, it builds every page of the folder so, on several
// threads (SiteBuild.h).
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "cli/CheckFindings.h"
#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "cli/GeneratedPage.h"
#include "cli/OutputFile.h"
#include "cli/PageFile.h"
#include "cli/ProgressBar.h"
#include "cli/ProjectFile.h"
#include "cli/SiteBuild.h"
#include "cli/SiteOutputFolder.h"
#include "control/DeployablePage.h"

namespace vx::cli {
namespace {

struct BuildOptions {
  ScriptTarget target = ScriptTarget::Jsp;
  std::string model;
  std::string importPackage;
  std::string output;
  std::string page;  // a page, or a site folder
  PageOptions pageOptions;
  unsigned jobs = 0;   // site: workers; 0 for one per processor
  bool quiet = false;  // site: no progress bar
  bool targetGiven = false;
  std::vector<std::string> exclude;  // site: --exclude patterns
  bool watch = false;                // site: build again what changes
  bool noCheck = false;              // build pages that the check finds errors in
};

// The options that change what a page's output holds, as one text: a site's
// page is written anew when they change. An option added to BuildOptions that
// changes the output belongs here too.
std::string outputOptionsKey(const BuildOptions& options) {
  return std::string(options.target == ScriptTarget::Jsp ? "jsp" : "js") + "\n" + options.importPackage + "\n" +
         options.pageOptions.encodingLabel + "\n" +
         (options.pageOptions.codePage ? std::to_string(*options.pageOptions.codePage) : std::string("-")) + "\n" +
         (options.noCheck ? "no-check" : "check");
}

// The check before the build. Answers kExitOk when the page may be built;
// otherwise, with the findings reported, kExitFailureStatus for a page with
// errors and kExitUsage for one that cannot be read. The findings of a single
// page go to standard error as `vxsp check` prints them; a site's page, whose
// messages go into the summary, reports its errors only, each as the reason
// it failed.
int checkBeforeBuild(const BuildOptions& options, const SitePage& job, bool site) {
  CheckTargets targets;
  targets.jsp = options.target == ScriptTarget::Jsp;
  targets.javaScript = options.target == ScriptTarget::JavaScript;
  const PageCheckOutcome outcome = checkPageFindings(job.source, job.model, options.pageOptions, targets);
  if (outcome.exitCode != kExitOk) return outcome.exitCode;
  if (!site) {
    std::cerr << outcome.findings << std::flush;
  } else if (outcome.anyError) {
    std::string_view lines = outcome.findings;
    while (!lines.empty()) {
      const std::size_t end = lines.find('\n');
      const std::string_view line = lines.substr(0, end);
      if (line.find(": error: ") != std::string_view::npos) reportError(line);
      lines = end == std::string_view::npos ? std::string_view() : lines.substr(end + 1);
    }
  }
  if (!outcome.anyError) return kExitOk;
  if (!site) {
    reportError(quotedPath(job.source) + " was not built: the check found errors (--no-check builds it anyway)");
  }
  return kExitFailureStatus;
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

// Generates `job.source` and writes its deployable page to `job.output`,
// whole or not at all (nothing when `stopping` turns true before the page is
// complete). A page of a site (`site` given) has its output's folder made
// first and is handed to the site's batch instead of being put in place here.
int buildPage(const BuildOptions& options, const SitePage& job, const SitePageWork* site) {
  const std::string& output = job.output;
  std::string error;
  if (site && job.model.empty()) warnNoModel(job.source);
  if (!options.noCheck) {
    if (const int exitCode = checkBeforeBuild(options, job, site != nullptr); exitCode != kExitOk) return exitCode;
  }
  LoadedPage loaded;
  const GenerationRequest request{options.target, job.source, options.pageOptions, job.model, std::nullopt};
  if (const int exitCode = loadPageWithModel(request, false, loaded); exitCode != kExitOk) return exitCode;
  const DeployablePage page = buildDeployablePage(loaded.page, *loaded.control, options.target,
                                                  DeployablePageOptions{toUtf16(options.importPackage)});
  if (failed(page.status)) return reportGenerationFailure(request, page.status, page.errorText);

  if (page.writtenInUtf8Instead()) {
    reportError("note: Java has no charset for " + std::string(encodingName(loaded.encoding.encoding)) + "; " +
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
  page.write(out);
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
  const std::size_t removed = removeLeftTemporaries(
      folder, [&name](std::string_view candidate) { return candidate == name; }, runStart);
  if (removed > 0) {
    reportError("note: removed " + temporaryFiles(removed) + " of " + quotedPath(output) + " that an earlier run left");
  }
}

int runSiteBuild(const BuildOptions& options, const struct timespec& runStart) {
  const std::string& site = options.page;
  if (!options.model.empty()) {
    return usageError(
        "--model names one page's model; in a site folder each page's model is the .vxmodel file "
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
  return buildSite(
      request, [&options](const SitePage& page, const SitePageWork& work) { return buildPage(options, page, &work); });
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
  const std::string model = pageModel(options.page, options.model);
  std::string error;
  if (!checkNotAnInput(output, {options.page, model}, error)) return usageError(error);
  if (!namesStandardOutput(output)) removeWhatAKilledRunLeft(output, runStart);
  return buildPage(options, SitePage{options.page, model, output, {}, {}}, nullptr);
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
  addGenerationInputOptions(*command, options->model, options->pageOptions);
  command->add_option(
      "--import", options->importPackage,
      "JSP only: import this Java package of runtime classes into the page (default: vxserverpage.runtime)");
  command->add_option("-o,--output", options->output,
                      "Page to write, whole or not at all, in the page's encoding (default: PAGE's name with .jsp "
                      "or .zhtml, in the current folder); for a site folder, the folder OUTDIR to build it into "
                      "(required), each page at its relative path");
  command->add_option("-j,--jobs", options->jobs, "Site folder: build on N threads (default: one per processor)")
      ->check(CLI::Range(1, 64));
  command->add_flag("--quiet", options->quiet, "Site folder: no progress bar, only the summary");
  command
      ->add_option("--exclude", options->exclude,
                   "Site folder: leave out the pages (or folders) this pattern matches, in the syntax of "
                   ".gitignore, as the lines of the site's .vxspignore; may be given more than once")
      ->allow_extra_args(false);
  command->add_flag("--watch", options->watch,
                    "Site folder: after the build, keep watching the site and build again what changes, a line "
                    "for each page written; Ctrl-C stops");
  command->add_flag("--no-check", options->noCheck,
                    "Build pages in which the check (vxsp check) finds errors; by default such a page is refused");
  command->add_option("PAGE", options->page, "HTML page, in any encoding a browser reads, or a site folder")
      ->required();
  command->footer(
      "A site folder may hold vxsp.toml: target, import, encoding (strings) and exclude (an array of patterns); "
      "the command line wins. Only pages whose page, model, options or vxsp changed are written; outputs of pages "
      "that are gone, left out or failed are removed, as the record .vxsp-build.json in OUTDIR lists them.");
  return {command, [options] { return runBuild(*options); }};
}

}  // namespace vx::cli
