#pragma once
// The page's form controls: scans them, classifies each once, and has each
// target's emitters write them.
//
// The controls collection of one generation call: every tag of the page that
// carries the server-scriptable marker, as one record per control, in scan
// order, with radio buttons of one name folded into a group and Tabula
// objects kept apart (they come last in every listing). The target writers
// (jsp/JspControlSections.h, js/JsControlSections.h) write the controls' part
// of each section of the page from these records; the collection finally
// inserts the body code objects and rewrites every control's tag.
#include <memory>
#include <vector>

#include "controls/FormControl.h"
#include "controls/GenerationContext.h"
#include "controls/TagRewriter.h"
#include "platform/TextBuilder.h"

namespace vx {

class CFormControlList final {
 public:
  // Scans the page through the two services, for `target`, with `model` as
  // the emitters' view of the object model. A missing tree expert, a missing
  // enumerator or a control without element answers E_POINTER; a failing
  // interface request answers its status unless it is E_NOINTERFACE (the
  // service then counts as missing); `out` is then null. A page without BODY
  // scans; it fails later, when the body code objects need BODY.
  static HRESULT create(IUnknown* htmlTreeExpert, IUnknown* tagList, ScriptTarget target, PageModelView model,
                        std::unique_ptr<CFormControlList>* out) noexcept;
  CFormControlList(const CFormControlList&) = delete;
  CFormControlList& operator=(const CFormControlList&) = delete;

  // Body code objects (the page object's calls at the start and end of BODY
  // and after the document) and tag rewriting, the last step of a generation
  // call; `steps` names each kind's step of tag rewriting in the target. A
  // failure status ends the generation call with it; edits already made stay
  // in the tree.
  HRESULT insertBodyCode(TagRewritingSteps steps) noexcept;
  // Rewrites one control's tag (insertBodyCode does it for every control):
  // the frame of TagRewriter::run around its kind's step. Raises
  // AutomationError(E_POINTER) for a missing node, parent or created object.
  void rewriteTag(const CFormControl& control, TagRewritingSteps steps) const;

  // About how long, in characters, the text that generation for `target`
  // writes for these controls may grow: room for the output builder to make
  // at once instead of copying the text of megabytes as it doubles. Generous
  // on purpose, since room that is never written is never touched.
  std::size_t expectedTextLength() const noexcept;

  // Records in scan order: every control but the Tabula objects and the
  // second and later radio buttons of a group; then the Tabula objects.
  const std::vector<CFormControl>& controls() const noexcept { return controls_; }
  const std::vector<CFormControl>& tabulaObjects() const noexcept { return tabulaObjects_; }

  // Calls each(site) for every control in generation order (controls, then
  // Tabula objects). The site's index counts from 0 through that order in
  // JSP, so that a control has the same place in the page's control array in
  // every section; it is 0 in server JavaScript.
  template <class Each>
  void forEachControl(Each&& each) const {
    int index = 0;
    for (const auto* list : {&controls_, &tabulaObjects_}) {
      for (const CFormControl& control : *list) {
        each(ControlSite{control, context_.target == ScriptTarget::Jsp ? index : 0, context_});
        ++index;
      }
    }
  }

 private:
  CFormControlList(ScriptTarget target, PageModelView model);

  void scan();
  ComPtr<IHTMLNode> makeBodyCodeObject(std::u16string_view statement, std::u16string_view server) const;

  // Declared first, released last: the services outlive the records.
  GenerationContext context_;
  ComPtr<IHTMLNode> bodyNode_;  // the page's first BODY tag; null when there is none
  std::vector<CFormControl> tabulaObjects_;
  std::vector<CFormControl> controls_;
};

}  // namespace vx
