#pragma once
// The check of `vxsp check` as the other commands run it: `build` checks a
// page before it builds it and refuses a page with errors, `generate` shows
// the findings beside what it writes. The findings are printed as `check`
// prints them (CheckCommand.cpp holds both the check and its printing).
#include <string>

#include "check/PageCheck.h"
#include "cli/PageFile.h"

namespace vx::cli {

struct PageCheckOutcome {
  int exitCode = 0;       // kExitUsage when the page or the model could not be read (reported)
  bool anyError = false;  // a finding is an error
  std::string findings;   // the findings as `vxsp check` prints them, one a line; empty when none
};

// Checks the page at `pagePath` with the object model text at `modelPath`
// (empty: an empty model) for `targets`.
PageCheckOutcome checkPageFindings(const std::string& pagePath, const std::string& modelPath,
                                   const PageOptions& pageOptions, CheckTargets targets);

}  // namespace vx::cli
