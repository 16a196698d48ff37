#pragma once
// Everything the studio's page screens show of an open page, as one JSON
// object, made anew after every change: the controls, the object model and
// the page events, the findings of the check placed beside what they name,
// the page source, and the deployable page of both targets.
#include <string>

#include <nlohmann/json.hpp>

#include "studio/PageDraft.h"

namespace vx::studio {

struct PageStateSettings {
  // Where `vxsp run` serves the site (empty: not known); the running page
  // is the page's path under it, with .jsp for .html and .htm.
  std::string runUrl;
};

// Throws std::runtime_error when the control cannot be made or the page's
// controls cannot be found.
nlohmann::ordered_json pageState(const PageDraft& draft, const SiteFolder& site, const PageStateSettings& settings);

// Whether the object model of the draft may be edited: its file reads (as
// UTF-8, and as a model text to its end) or it was edited here already;
// else `why` says what keeps it read-only.
bool modelEditable(const PageDraft& draft, std::string& why);

}  // namespace vx::studio
