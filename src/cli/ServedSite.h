#pragma once
// The site as `vxsp run` serves it: a web application folder in the work
// folder, made from the site folder. Each page (*.html, *.htm) is built into
// a JSP page at the same relative path, by vxsp's own `build` in a child
// process, exactly as `vxsp build` builds it; every other file (images,
// style sheets, the component sources in WEB-INF/src) is copied as it is;
// object model texts (*.vxmodel) go into their pages only. The page sources
// are not served: their event attributes hold the server's code.
#include <filesystem>
#include <string>
#include <vector>

#include "cli/SiteSnapshot.h"

namespace vx::cli {

// The runtime's Java package, which every built page imports.
inline constexpr const char* kRuntimePackage = "vxserverpage.runtime";

class ServedSite {
 public:
  // `vxsp`: this program's path, which builds the pages.
  ServedSite(std::filesystem::path site, std::filesystem::path webapp, std::string vxsp);

  // Makes the web application folder anew from `files` (a snapshot of the
  // site): builds every page, copies the other files. Answers the build's
  // exit code: kExitOk, kExitFailureStatus when some pages failed (their
  // messages are printed; the others are served), kExitUsage when the folder
  // could not be made.
  int buildAll(const SiteSnapshot& files);

  // Brings the changed files in: a page whose source or object model text
  // changed is built again, a changed file copied, a removed page or file
  // removed. Says on standard error what it did. Answers whether a component
  // source (WEB-INF/src) changed, which needs the server started again.
  bool apply(const SiteChanges& changes);

  const std::filesystem::path& webapp() const { return webapp_; }

  // The addresses of the built pages in `files` (a snapshot of the site),
  // relative to the site's root URL: "sub/page.jsp".
  static std::vector<std::string> pageAddresses(const SiteSnapshot& files);

 private:
  enum class FileKind { Page, Model, Other };
  static FileKind kindOf(const std::string& relative);
  void buildPage(const std::string& page);
  bool copyFile(const std::string& relative, std::string& error) const;
  void removeOutput(const std::filesystem::path& output) const;
  std::filesystem::path builtPage(const std::string& page) const;

  std::filesystem::path site_;
  std::filesystem::path webapp_;
  std::string vxsp_;
};

}  // namespace vx::cli
