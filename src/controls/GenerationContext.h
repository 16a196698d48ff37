#pragma once
// What a control's emitter is handed besides the control itself: the target,
// the page services and a read-only view of the page's object model.
#include <string>
#include <string_view>

#include "controls/FormControl.h"
#include "hostapi/HostInterfaces.h"
#include "model/PageVar.h"
#include "model/ScriptTarget.h"

namespace vx {

// The page's object model as control emission reads it.
class PageModelView {
 public:
  PageModelView() = default;  // no model: every lookup finds nothing
  explicit PageModelView(const CPageVarCollection& variables) : variables_(&variables) {}

  // The declared type of the page variable whose unescaped name is `name`;
  // empty when there is no such variable.
  std::u16string variableType(std::u16string_view name) const {
    std::u16string type;
    if (variables_) variables_->typeOf(name, type);
    return type;
  }

 private:
  const CPageVarCollection* variables_ = nullptr;
};

struct GenerationContext {
  ScriptTarget target = ScriptTarget::Jsp;
  // The page services; null when the editor did not offer them (using them
  // then fails with E_POINTER).
  ComPtr<IHTMLTreeExpert> treeExpert;
  ComPtr<ITagList> tagList;
  PageModelView model;
};

// One control as its emitter sees it.
struct ControlSite {
  const CFormControl& control;
  // The control's place in the page's _controls array (JSP; the same in every
  // section); 0 in server JavaScript.
  int index;
  const GenerationContext& context;
};

}  // namespace vx
