/*
 * Maps each ResourceId to a fixed UTF-16 literal, so the returned views never dangle; an unknown
 * id gives an empty view.
 */
#include "platform/Resources.h"

namespace vx {

std::u16string_view loadString(unsigned id) noexcept {
  switch (id) {
    case IDS_CONTROL_NAME: return u"VXServerPage Control";
    case IDS_PROPPAGE_NAME: return u"VXServerPage Property Page";
    case IDS_PROPPAGE_CAPTION: return u"General";
    case IDS_PARAM_PREFIX: return u"pageParam";
    case IDS_VARIABLE_PREFIX: return u"pageVar";
    case IDS_COMPONENT_PREFIX: return u"tarnComponent";
    case IDS_UNIQUE_NAME_PREFIX: return u"vx_id";
    default: return {};
  }
}

}  // namespace vx
