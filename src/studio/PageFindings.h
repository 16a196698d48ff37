#pragma once
// What `vxsp check` finds on a page and its object model, placed for the
// studio: each finding with its line and column, and with the control
// (a page finding on a server-scriptable tag) or the model object (a finding
// on a record of the model text) it is about, so that the views can show it
// beside the thing it names.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/HtmlDocument.h"

namespace vx::studio {

struct StudioFinding {
  bool inModel = false;  // on the object model text, not the page
  std::size_t line = 1;  // from 1; columns count characters
  std::size_t column = 1;
  bool error = false;  // an error, else a warning
  std::string message;
  std::string code;
  // A page finding on a server-scriptable tag: the tag's place among them.
  std::optional<std::size_t> element;
  // A model finding on one of its objects: the form section and the index in it.
  std::optional<std::string> section;
  std::size_t index = 0;
};

// Checks the page in `tree` (named `pageFileName` for JSP) with the object
// model `modelText`, for both targets. Page findings come first, in the
// order of their places, then the model's.
std::vector<StudioFinding> findPageProblems(HtmlDocument tree, std::u16string pageFileName,
                                            std::u16string_view modelText);

}  // namespace vx::studio
