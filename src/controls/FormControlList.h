#pragma once
// The controls collection of one generation call: every tag of the page that
// carries the server-scriptable marker, as one record per control, in scan
// order, with radio buttons of one name folded into a group and Tabula
// objects kept apart (they come last in every listing).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "controls/FormControl.h"
#include "hostapi/HostInterfaces.h"
#include "platform/TextBuilder.h"

namespace vx {

class CVXServerPageCtrl;
struct BodyCodeTexts;

class CFormControlList {
 public:
  // Scans the page through the two services. A missing tree expert, a missing
  // enumerator or a control without element answers E_POINTER; a failing
  // interface request answers its status unless it is E_NOINTERFACE (the
  // service then counts as missing); `out` is then null. A page without BODY
  // scans; it fails later, when the body code objects need BODY.
  static HRESULT create(IUnknown* htmlTreeExpert, IUnknown* tagList, bool isJsp, CVXServerPageCtrl* owner,
                        std::unique_ptr<CFormControlList>* out) noexcept;
  virtual ~CFormControlList();

  // Body code objects (the page object's calls at the start and end of BODY
  // and after the document) and tag rewriting, the last step of a generation
  // call. A failure status ends the generation call with it; edits already
  // made stay in the tree.
  virtual HRESULT InsertBodyCodeJSP() noexcept;
  virtual HRESULT InsertBodyCodeJS() noexcept;

  // Headings and each control's text for one generation phase. They raise
  // AutomationError for a status that ends the generation call, and
  // OutputExhausted when the text can grow no further.
  virtual void EmitControlsJSP(TextBuilder& out, int phase);
  virtual void EmitControlsJS(TextBuilder& out, int phase);
  virtual void EmitControlEventsJS(TextBuilder& out);

  // Records in scan order: every control but the Tabula objects and the
  // second and later radio buttons of a group; then the Tabula objects.
  const std::vector<std::unique_ptr<CFormControl>>& controls() const noexcept { return m_controls; }
  const std::vector<std::unique_ptr<CFormControl>>& tabulaObjects() const noexcept { return m_tabulaObjects; }

 protected:
  CFormControlList(bool isJsp, CVXServerPageCtrl* owner) : m_isJSP(isJsp), m_owner(owner) {}
  CFormControlList(const CFormControlList&) = delete;
  CFormControlList& operator=(const CFormControlList&) = delete;

  ComPtr<IHTMLTreeExpert> m_treeExpert;
  ComPtr<ITagList> m_tagList;
  ComPtr<IHTMLNode> m_bodyNode;
  bool m_isJSP;
  CVXServerPageCtrl* m_owner;
  std::vector<std::unique_ptr<CFormControl>> m_controls;
  std::vector<std::unique_ptr<CFormControl>> m_tabulaObjects;
  // First radio button of each group, by exact (case-sensitive) control name.
  std::map<std::u16string, CFormControl*> m_radioGroups;

 private:
  void scan();
  void addRecord(std::unique_ptr<CFormControl> record);
  HRESULT insertBodyCode(const BodyCodeTexts& texts) noexcept;
  ComPtr<IHTMLNode> makeBodyCodeObject(std::u16string_view statement, std::u16string_view server);
};

}  // namespace vx
