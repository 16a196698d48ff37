#pragma once
// A page's generated code as the studio shows it: for each target, the
// deployable page that `vxsp build` would write for the page and its object
// model as they stand, as UTF-8 text.
#include <string>
#include <string_view>

#include "host/HtmlDocument.h"
#include "model/ScriptTarget.h"

namespace vx::studio {

struct GeneratedCode {
  bool generated = false;  // else `text` is empty and `problem` says why
  std::string text;
  std::string problem;
};

// Runs the target's generator over `tree` (named `pageFileName`) with the
// object model `modelText` (read as far as it reads) and assembles the
// deployable page.
GeneratedCode generateDeployablePage(ScriptTarget target, HtmlDocument tree, std::u16string pageFileName,
                                     std::u16string_view modelText);

}  // namespace vx::studio
