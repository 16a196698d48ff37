#pragma once
// The page's form controls as the studio's design view shows them: for each
// control that generation finds (in generation order), its name, kind,
// binding, events, link arguments and initial value as its tag holds them,
// and the places of its tags among the page's server-scriptable tags, by
// which the studio edits them.
#include <cstddef>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/PageServices.h"

namespace vx::studio {

struct ControlSummary {
  // The place of the control's tag among the server-scriptable tags (the
  // first button of a radio group); what names the control in requests.
  std::size_t id = 0;
  // The places of all its tags: the control's own, then a radio group's
  // other buttons.
  std::vector<std::size_t> elements;
  // Its kind and binding in a few words, for the label on the design view.
  std::string label;
  // Everything the property panel shows (see summarizeControls).
  nlohmann::ordered_json details;
};

// The controls of the page the services stand for. The tree is not changed.
// Throws std::runtime_error when the controls cannot be found.
std::vector<ControlSummary> summarizeControls(const PageServices& page);

}  // namespace vx::studio
