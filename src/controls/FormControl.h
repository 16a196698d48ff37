#pragma once
// One form control of the page: a tag that carries the server-scriptable
// marker, as found by the controls collection's scan. A record holds the
// editor's node and element of the tag and the two page services; the first
// radio button of a group also owns the group's other buttons.
//
// Each script target has its own record kind; the kind generates the
// control's code (EmitCreate, EmitEvents) and rewrites its tag (RewriteTag).
// Those raise AutomationError with the status that ends the generation call,
// std::bad_alloc when a text for the editor cannot be made, and
// OutputExhausted when the generated text can grow no further.
#include <memory>
#include <vector>

#include "hostapi/HostInterfaces.h"
#include "platform/TextBuilder.h"

namespace vx {

class CVXServerPageCtrl;

class CFormControl {
 public:
  // Group members go first, in list order, then the editor's objects.
  virtual ~CFormControl();
  CFormControl(const CFormControl&) = delete;
  CFormControl& operator=(const CFormControl&) = delete;

  // Rewrites the control's tag in the page tree so that the served page shows
  // the server's state. Runs after all emission; edits made before a failure
  // stay in the tree.
  virtual void RewriteTag() = 0;
  // Appends the control's text for one generation phase. `index` is the
  // control's place in the page's control array (JSP; 0 in server JavaScript).
  virtual void EmitCreate(TextBuilder& out, int phase, int index) = 0;
  // Appends the control's event handlers.
  virtual void EmitEvents(TextBuilder& out) = 0;

  IHTMLNode* node() const noexcept { return m_node.get(); }
  // Null when the node's element does not offer the element interface.
  IHTMLElement* element() const noexcept { return m_element.get(); }
  // The element, or AutomationError(E_POINTER) when there is none.
  IHTMLElement& requiredElement() const;
  ITagList* tagList() const noexcept { return m_tagList.get(); }
  IHTMLTreeExpert* treeExpert() const noexcept { return m_treeExpert.get(); }
  // The other radio buttons of the group this record heads, in scan order.
  const std::vector<std::unique_ptr<CFormControl>>& groupMembers() const noexcept { return m_groupMembers; }
  void addGroupMember(std::unique_ptr<CFormControl> member) { m_groupMembers.push_back(std::move(member)); }

 protected:
  // Takes the node's element: a node without the element interface leaves
  // m_element null; any other failing status raises AutomationError.
  CFormControl(ComPtr<IHTMLNode> node, ComPtr<IHTMLTreeExpert> treeExpert, ComPtr<ITagList> tagList);

  ComPtr<IHTMLNode> m_node;
  ComPtr<IHTMLElement> m_element;
  ComPtr<ITagList> m_tagList;
  ComPtr<IHTMLTreeExpert> m_treeExpert;
  std::vector<std::unique_ptr<CFormControl>> m_groupMembers;
};

// A control of a server JavaScript page.
class CFormControlJS : public CFormControl {
 public:
  CFormControlJS(ComPtr<IHTMLNode> node, ComPtr<IHTMLTreeExpert> treeExpert, ComPtr<ITagList> tagList)
      : CFormControl(std::move(node), std::move(treeExpert), std::move(tagList)) {}

  void RewriteTag() override;
  void EmitCreate(TextBuilder& out, int phase, int index) override;
  void EmitEvents(TextBuilder& out) override;
};

// A control of a JSP page. m_owner is the server page control that generates;
// the controls collection sets it before each EmitCreate call.
class CFormControlJSP : public CFormControl {
 public:
  CFormControlJSP(ComPtr<IHTMLNode> node, ComPtr<IHTMLTreeExpert> treeExpert, ComPtr<ITagList> tagList)
      : CFormControl(std::move(node), std::move(treeExpert), std::move(tagList)) {}

  void RewriteTag() override;
  void EmitCreate(TextBuilder& out, int phase, int index) override;
  void EmitEvents(TextBuilder& out) override;

  CVXServerPageCtrl* m_owner = nullptr;
};

}  // namespace vx
