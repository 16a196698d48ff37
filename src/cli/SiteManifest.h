#pragma once
// The record a site build keeps in its output folder of the outputs it wrote:
// for each, its page (relative to the site folder), the key of what it was
// built from (SitePageKey) and the stamp of the file as written. It is what
// lets a build leave an unchanged page alone and remove an output whose page
// is gone, and it is the only list of files a build ever removes: a file in
// the output folder that is not in it, or has changed since, is never
// touched.
#include <map>
#include <string>
#include <string_view>

#include "cli/SiteOutputFolder.h"

namespace vx::cli {

class SiteManifest {
 public:
  // The record's name in the output folder.
  static constexpr std::string_view kFileName = ".vxsp-build.json";

  struct Entry {
    std::string source;  // the page, relative to the site folder, '/' separated
    std::string key;     // what it was built from
    OutputStamp stamp;   // the output as written
    bool operator==(const Entry&) const = default;
  };

  // The record in `outDir`. None there is an empty record; one that does not
  // read is an empty record too, with `problem` saying so (nothing is then
  // removed, and every page is written anew).
  static SiteManifest read(const std::string& outDir, std::string& problem);

  // The entry of the output `relative` (to the output folder), or null.
  const Entry* find(const std::string& relative) const;
  void record(const std::string& relative, Entry entry) { entries_[relative] = std::move(entry); }
  void forget(const std::string& relative) { entries_.erase(relative); }
  const std::map<std::string, Entry>& entries() const { return entries_; }

  // Writes the record into `outDir` (whole or not at all) when it differs
  // from the one read. False with `error` set when it cannot be written.
  bool write(const std::string& outDir, std::string& error);

 private:
  std::map<std::string, Entry> entries_;  // by output, relative to the output folder
  std::map<std::string, Entry> read_;     // as read, to write only a changed record
};

}  // namespace vx::cli
