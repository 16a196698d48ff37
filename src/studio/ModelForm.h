#pragma once
// The object model as the studio's model editor shows it, and the way back:
// a form of parameters, variables and component objects (JSON, the stored
// texts of each object), and the model that the server page control makes of
// a form when its objects are added the way an editor adds them. The
// control's own rules decide: a name in use or a vocabulary value it does not
// know is an error of that field, and a field the object model text does not
// keep as given (the control drops double quotes when it writes the text) is
// a warning beside it.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "control/ServerPageCtrl.h"
#include "host/TextEncoding.h"
#include "model/ModelTextReader.h"
#include "platform/Unknown.h"

namespace vx::studio {

// A model form's sections, as the JSON names them.
inline constexpr std::string_view kParameters = "parameters";
inline constexpr std::string_view kVariables = "variables";
inline constexpr std::string_view kComponents = "components";

// A remark on one field of the form (or on the whole object when `field` is
// empty).
struct FieldIssue {
  std::string section;
  std::size_t index = 0;
  std::string field;
  bool error = false;
  std::string message;
};

// A server page control with `modelText` read into it, made as an editor
// makes it for a page in `pageEncoding`; `trace` (may be null) keeps what the
// reading met. `readStatus` and `stopPosition` say how the reading went.
// Null when no control could be made.
struct ModelRead {
  HRESULT status = S_OK;
  std::size_t stopPosition = 0;
};
ComPtr<CVXServerPageCtrl> controlWithModel(TextEncoding pageEncoding, std::u16string_view modelText,
                                           ModelTextTrace* trace, ModelRead& read);

// The form of the control's model: {"parameters": [...], "variables": [...],
// "components": [...]}, each object with its stored texts.
nlohmann::ordered_json modelForm(const CVXServerPageCtrl& control);

struct BuiltModel {
  bool accepted = false;  // no field has an error; `text` holds the model
  std::u16string text;    // the object model text the control wrote
  std::vector<FieldIssue> issues;
};

// Adds the objects of `form` to a new control in form order and writes its
// model. A form that is not shaped as modelForm makes it throws
// nlohmann::json::exception.
BuiltModel buildModel(const nlohmann::json& form, TextEncoding pageEncoding);

}  // namespace vx::studio
