#include "controls/FormControl.h"

#include "hostapi/HostDocument.h"

namespace vx {

CFormControl::CFormControl(ComPtr<IHTMLNode> node, ComPtr<IHTMLTreeExpert> treeExpert, ComPtr<ITagList> tagList)
    : m_node(std::move(node)), m_tagList(std::move(tagList)), m_treeExpert(std::move(treeExpert)) {
  m_element = elementOf(required(m_node));
}

CFormControl::~CFormControl() {
  // Members in list order; the editor's objects are then released in reverse
  // order of declaration: tree expert, tag list, element, node.
  for (auto& member : m_groupMembers) member.reset();
}

IHTMLElement& CFormControl::requiredElement() const { return required(m_element); }

// The control's creation text and event handlers are not generated yet: both
// targets append nothing in every phase until that text is written here.
void CFormControlJS::EmitCreate(TextBuilder&, int, int) {}
void CFormControlJS::EmitEvents(TextBuilder&) {}
void CFormControlJSP::EmitCreate(TextBuilder&, int, int) {}
void CFormControlJSP::EmitEvents(TextBuilder&) {}

}  // namespace vx
