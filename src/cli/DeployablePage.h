#pragma once
// The deployable page of a generated page: what `vxsp build` writes, and what
// the studio shows as a page's code.
#include <string>

#include "cli/GeneratedPage.h"
#include "host/HtmlSerializer.h"
#include "host/TextEncoding.h"

namespace vx::cli {

// Writes the deployable page of `generated` to `out`: the byte order mark,
// the directives and the generated code in server blocks, then the page with
// each body code object replaced by a server block of its statement (the
// tree is changed so). The JSP page imports `importPackage`, or the
// runtime's package when it is empty, as `vxsp build` does. Answers the
// encoding the page is written in: the page's own, or UTF-8 for a JSP page in
// an encoding Java has no charset for.
TextEncoding writeDeployablePage(ScriptTarget target, const std::string& importPackage, GeneratedPage& generated,
                                 HtmlSink& out);

}  // namespace vx::cli
