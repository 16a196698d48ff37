#pragma once
// The module's string resources, compiled in.
#include <string_view>

namespace vx {

enum ResourceId : unsigned {
  IDS_CONTROL_NAME = 1,          // "VXServerPage Control"
  IDS_PROPPAGE_NAME = 2,         // "VXServerPage Property Page"
  IDS_PROPPAGE_CAPTION = 200,    // "General"
  IDS_PARAM_PREFIX = 201,        // name prefix of new parameters
  IDS_VARIABLE_PREFIX = 202,     // name prefix of new variables
  IDS_COMPONENT_PREFIX = 203,    // name prefix of new component objects
  IDS_UNIQUE_NAME_PREFIX = 204,  // default prefix of GetUniqueName
};

// The string of a resource id; the empty text for an id the module does not have.
std::u16string_view loadString(unsigned id) noexcept;

}  // namespace vx
