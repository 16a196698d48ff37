/*
 * Builds and keeps current the web application folder that vxsp run serves. buildAll empties
 * `webapp_`, copies every file that is neither a page nor a model, then runs this program's own
 * `build` once over the whole site into that folder. Later, apply takes one SiteChanges set,
 * copies or removes the changed files and rebuilds each affected page once, each in its own
 * `build` child. kindOf sorts files by extension, and `target_` picks both the output extension
 * (.jsp or .zhtml) and the build arguments. buildAll has to run first, as apply only touches what
 * changed.
 */
#include "cli/ServedSite.h"

#include <algorithm>
#include <set>
#include <system_error>

#include "cli/ChildProcess.h"
#include "cli/CliSupport.h"
#include "cli/PageFile.h"
#include "cli/SiteManifest.h"
#include "platform/AtomicFile.h"

namespace vx::cli {

namespace fs = std::filesystem;

namespace {

// Lowercased so that page extensions match in any case: "a/B.HTM" gives ".htm".
std::string lowerExtension(const std::string& relative) {
  std::string extension = fs::path(relative).extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension;
}

// Compared case-sensitively, on a relative path with '/' separators.
bool isComponentSource(const std::string& relative) { return relative.starts_with("WEB-INF/src/"); }

const char* builtExtension(ServedTarget target) { return target == ServedTarget::Jsp ? ".jsp" : ".zhtml"; }

}  // namespace

ServedSite::ServedSite(fs::path site, fs::path webapp, std::string vxsp, ServedTarget target)
    : site_(std::move(site)), webapp_(std::move(webapp)), vxsp_(std::move(vxsp)), target_(target) {}

// Only the JSP target adds the import of the runtime package.
std::vector<std::string> ServedSite::targetArguments() const {
  if (target_ == ServedTarget::JavaScript) return {"--target", "js"};
  return {"--target", "jsp", "--import", kRuntimePackage};
}

ServedSite::FileKind ServedSite::kindOf(const std::string& relative) {
  const std::string extension = lowerExtension(relative);
  if (extension == ".html" || extension == ".htm") return FileKind::Page;
  // Unlike the page extensions, the model extension is compared as written, without lowercasing.
  if (fs::path(relative).extension() == kModelExtension) return FileKind::Model;
  return FileKind::Other;
}

// For example "sub/index.htm" with the JSP target gives `webapp_`/sub/index.jsp.
fs::path ServedSite::builtPage(const std::string& page) const {
  return webapp_ / fs::path(page).replace_extension(builtExtension(target_));
}

std::vector<std::string> ServedSite::pageAddresses(const SiteSnapshot& files, ServedTarget target) {
  std::vector<std::string> addresses;
  for (const std::string& relative : files.files()) {
    if (kindOf(relative) == FileKind::Page) {
      // generic_string keeps '/' separators, so the result can be appended to a URL.
      addresses.push_back(fs::path(relative).replace_extension(builtExtension(target)).generic_string());
    }
  }
  return addresses;
}

int ServedSite::buildAll(const SiteSnapshot& files) {
  std::error_code ec;
  fs::remove_all(webapp_, ec);
  // After remove_all the folder should not exist, so create_directories returning false here means
  // it could not be made. remove_all on a missing folder is not an error.
  if (ec || !fs::create_directories(webapp_, ec)) {
    return usageError("cannot make the folder " + quotedPath(webapp_.string()) + ": " + ec.message());
  }
  std::string error;
  for (const std::string& relative : files.files()) {
    // Copying stops at the first file that fails, and that failure is reported as a usage error.
    if (kindOf(relative) == FileKind::Other && !copyFile(relative, error)) return usageError(error);
  }
  std::vector<std::string> arguments = {vxsp_, "build"};
  const std::vector<std::string> target = targetArguments();
  arguments.insert(arguments.end(), target.begin(), target.end());
  arguments.insert(arguments.end(), {"--quiet", "-o", webapp_.string(), site_.string()});
  const int built = runToEnd(vxsp_, arguments, error);
  // A negative result means the child could not be started. Otherwise its exit code is passed up,
  // so failed pages give a nonzero result while the rest of the site is still served.
  if (built < 0) return usageError(error);
  // The build's record of its outputs is of no use in a folder built anew at
  // every start, and is not to be served or packed into the WAR.
  fs::remove(webapp_ / std::string(SiteManifest::kFileName), ec);
  return built;
}

bool ServedSite::apply(const SiteChanges& changes) {
  // The set also sorts the pages, so they are rebuilt in path order.
  std::set<std::string> pages;  // built once each, however many of their files changed
  bool componentsChanged = false;
  // Tries the four spellings in turn and takes the first page source that exists. For
  // "a/p.vxmodel", that is "a/p.html" before "a/p.htm". A model with no page beside it yields
  // empty, and then nothing is rebuilt.
  auto pageOfModel = [this](const std::string& model) {
    for (const char* extension : {".html", ".htm", ".HTML", ".HTM"}) {
      const std::string page = fs::path(model).replace_extension(extension).generic_string();
      std::error_code ec;
      if (fs::is_regular_file(site_ / page, ec)) return page;
    }
    return std::string();
  };
  for (const std::string& relative : changes.changed) {
    switch (kindOf(relative)) {
      case FileKind::Page: pages.insert(relative); break;
      case FileKind::Model:
        if (const std::string page = pageOfModel(relative); !page.empty()) pages.insert(page);
        break;
      case FileKind::Other: {
        std::string error;
        if (copyFile(relative, error))
          reportError("copied " + quotedPath(relative));
        else
          reportError(error);
        // A source under WEB-INF/src counts as changed even when its copy failed.
        componentsChanged = componentsChanged || isComponentSource(relative);
        break;
      }
    }
  }
  for (const std::string& relative : changes.removed) {
    switch (kindOf(relative)) {
      case FileKind::Page:
        // The built output is deleted and the page leaves the rebuild set, even if its model's
        // change put it there.
        removeOutput(builtPage(relative));
        pages.erase(relative);
        break;
      case FileKind::Model:  // the page is built without it
        if (const std::string page = pageOfModel(relative); !page.empty()) pages.insert(page);
        break;
      case FileKind::Other:
        removeOutput(webapp_ / relative);
        componentsChanged = componentsChanged || isComponentSource(relative);
        break;
    }
  }
  // Pages are built only after every copy and removal is done.
  for (const std::string& page : pages) buildPage(page);
  return componentsChanged;
}

void ServedSite::buildPage(const std::string& page) {
  const fs::path output = builtPage(page);
  std::error_code ec;
  fs::create_directories(output.parent_path(), ec);
  std::vector<std::string> arguments = {vxsp_, "build"};
  const std::vector<std::string> target = targetArguments();
  arguments.insert(arguments.end(), target.begin(), target.end());
  // modelBeside answers empty when the page has no model, and then --model is left out.
  if (const std::string model = modelBeside((site_ / page).string()); !model.empty()) {
    arguments.insert(arguments.end(), {"--model", model});
  }
  arguments.insert(arguments.end(), {"-o", output.string(), (site_ / page).string()});
  std::string error;
  const int built = runToEnd(vxsp_, arguments, error);
  if (built == kExitOk) {
    reportError("rebuilt " + quotedPath(page));
  } else {
    if (built < 0) reportError(error);
    // A failed build leaves the previous output in place.
    reportError(quotedPath(page) + " did not build; the server keeps its last built page");
  }
}

bool ServedSite::copyFile(const std::string& relative, std::string& error) const {
  const fs::path source = site_ / relative;
  const fs::path target = webapp_ / relative;
  std::error_code ec;
  fs::create_directories(target.parent_path(), ec);
  // Copied beside the target and renamed over it, so the server never reads
  // half a file. Not flushed to the disk: the folder is made anew at every start.
  AtomicFile copy;
  if (!ec) ec = copy.create(target.string());
  if (!ec) fs::copy_file(source, copy.temporaryPath(), fs::copy_options::overwrite_existing, ec);
  if (!ec) ec = copy.close(false);
  if (!ec) ec = copy.place();
  // The first failing step stops the rest, since each later step runs only while `ec` is clear.
  if (ec) {
    error = "cannot copy " + quotedPath(source.string()) + " to " + quotedPath(target.string()) + ": " + ec.message();
    return false;
  }
  return true;
}

void ServedSite::removeOutput(const fs::path& output) const {
  std::error_code ec;
  // fs::remove answers false when nothing was there, so a message is given only for a file that
  // was actually removed.
  if (fs::remove(output, ec)) reportError("removed " + quotedPath(output.lexically_relative(webapp_).generic_string()));
}

}  // namespace vx::cli
