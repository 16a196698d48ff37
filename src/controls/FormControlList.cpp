#include "controls/FormControlList.h"

#include "controls/ControlKind.h"
#include "hostapi/HostDocument.h"
#include "platform/ErrorInfo.h"

namespace vx {

namespace {

// Queries a page service handed in by the editor. A null pointer or one that
// does not offer the interface leaves `service` null (using it later fails
// with E_POINTER); any other failing status is answered.
template <class I>
HRESULT queryService(IUnknown* object, ComPtr<I>* service) noexcept {
  const HRESULT hr = requireInterface(object, service);
  if (hr != E_POINTER) return hr;
  service->reset();
  return S_OK;
}

}  // namespace

// The body code objects: statements the served page runs at the start and end
// of BODY and after the document, per target.
struct BodyCodeTexts {
  std::u16string_view prologue;
  std::u16string_view epilogue;
  std::u16string_view endOfPage;
  std::u16string_view server;  // the VXSERVER attribute
};

namespace {

constexpr BodyCodeTexts kJsBodyCode{u"vxPage.GenerateBodyPrologue();", u"vxPage.GenerateBodyEpilogue();",
                                    u"vxPage.EndOfPage();", u"ZEPHYN"};
constexpr BodyCodeTexts kJspBodyCode{u"vxPage.generateBodyPrologue(out);", u"vxPage.generateBodyEpilogue(out);",
                                     u"vxPage.endOfPage();", u"ASP"};
constexpr std::u16string_view kBodyCodeClassId = u"clsid:A5A5DF1A-0000-4AC1-871B-39154D8B785D";

}  // namespace

HRESULT CFormControlList::create(IUnknown* htmlTreeExpert, IUnknown* tagList, bool isJsp, CVXServerPageCtrl* owner,
                                 std::unique_ptr<CFormControlList>* out) noexcept {
  if (!out) return E_POINTER;
  out->reset();
  try {
    std::unique_ptr<CFormControlList> list(new CFormControlList(isJsp, owner));
    HRESULT hr = queryService(htmlTreeExpert, &list->m_treeExpert);
    if (failed(hr)) return hr;
    hr = queryService(tagList, &list->m_tagList);
    if (failed(hr)) return hr;
    list->scan();
    *out = std::move(list);
    return S_OK;
  } catch (...) {
    return statusOfCurrentException();
  }
}

CFormControlList::~CFormControlList() {
  for (auto& record : m_controls) record.reset();
  for (auto& record : m_tabulaObjects) record.reset();
  m_radioGroups.clear();
  m_bodyNode.reset();
  m_tagList.reset();
  m_treeExpert.reset();
}

void CFormControlList::scan() {
  IHTMLTreeExpert& tree = required(m_treeExpert);
  // A page without BODY fails only when the body code objects need it.
  if (failed(tree.FindNode(BStr(u"BODY"), 0, m_bodyNode.put()))) m_bodyNode.reset();
  ComPtr<IHTMLNodeEnumerator> nodes;
  tree.FindNodesWithAttribute(BStr(kServerScriptableAttribute), nodes.put());
  required(nodes).Reset();
  for (;;) {
    // An enumerator that fails part-way ends the scan with what it yielded.
    ComPtr<IHTMLNode> node;
    std::uint32_t fetched = 0;
    if (failed(nodes->Next(1, node.put(), &fetched)) || fetched != 1) break;
    std::unique_ptr<CFormControl> record;
    if (m_isJSP) {
      record = std::make_unique<CFormControlJSP>(std::move(node), m_treeExpert, m_tagList);
    } else {
      record = std::make_unique<CFormControlJS>(std::move(node), m_treeExpert, m_tagList);
    }
    addRecord(std::move(record));
  }
}

void CFormControlList::addRecord(std::unique_ptr<CFormControl> record) {
  if (isRadio(*record)) {
    // Buttons without NAME and ID share the empty name, and so one group.
    const std::u16string name = GetControlName(*record).value_or(u"");
    if (const auto group = m_radioGroups.find(name); group != m_radioGroups.end()) {
      group->second->addGroupMember(std::move(record));
      return;
    }
    CFormControl* first = record.get();
    m_controls.push_back(std::move(record));
    m_radioGroups.emplace(name, first);
  } else if (isTabulaObject(*record)) {
    m_tabulaObjects.push_back(std::move(record));
  } else {
    m_controls.push_back(std::move(record));
  }
}

void CFormControlList::EmitControlsJSP(TextBuilder& out, int phase) {
  switch (phase) {
    case 1:
      out.append(u"// controls\r\n");
      break;
    case 2:
    case 3:
    case 4:
      out.append(u"\t\t// controls\r\n");
      break;
    case 8:
    case 9:
      break;
    default:  // phase 0 and any phase the page does not ask for
      out.append(u"\t// controls\r\n");
      break;
  }
  const std::size_t total = m_controls.size() + m_tabulaObjects.size();
  if (phase == 2 && total > 0) out.format(u"\t\t_controls = new IControl[%d];\r\n", total);

  // The index counts through the combined order, so that a control has the
  // same place in the page's control array in every phase.
  int index = 0;
  for (const auto* list : {&m_controls, &m_tabulaObjects}) {
    for (const auto& record : *list) {
      // Every record gets its owner, Tabula objects included: their bindings
      // may look up the page's variables too.
      if (auto* jsp = dynamic_cast<CFormControlJSP*>(record.get())) jsp->m_owner = m_owner;
      record->EmitCreate(out, phase, index++);
    }
  }
}

void CFormControlList::EmitControlsJS(TextBuilder& out, int phase) {
  out.append(u"\t// controls\r\n");
  for (const auto* list : {&m_controls, &m_tabulaObjects}) {
    for (const auto& record : *list) record->EmitCreate(out, phase, 0);
  }
}

void CFormControlList::EmitControlEventsJS(TextBuilder& out) {
  out.append(u"\t// Control events\r\n");
  for (const auto* list : {&m_controls, &m_tabulaObjects}) {
    for (const auto& record : *list) record->EmitEvents(out);
  }
}

HRESULT CFormControlList::InsertBodyCodeJSP() noexcept { return insertBodyCode(kJspBodyCode); }
HRESULT CFormControlList::InsertBodyCodeJS() noexcept { return insertBodyCode(kJsBodyCode); }

HRESULT CFormControlList::insertBodyCode(const BodyCodeTexts& texts) noexcept {
  try {
    IHTMLTreeExpert& tree = required(m_treeExpert);

    ComPtr<IHTMLNode> prologue = makeBodyCodeObject(texts.prologue, texts.server);
    // On a page without BODY the editor decides what a parentless insert means;
    // the walk below then fails.
    tree.InsertNode(m_bodyNode.get(), nullptr, prologue.get());

    ComPtr<IHTMLNode> epilogue = makeBodyCodeObject(texts.epilogue, texts.server);
    IHTMLNode& body = required(m_bodyNode);
    ComPtr<IHTMLNode> last = firstChildOf(body);
    required(last);
    while (ComPtr<IHTMLNode> next = nextSiblingOf(*last)) last = std::move(next);
    tree.InsertNode(&body, last.get(), epilogue.get());

    ComPtr<IHTMLNode> endOfPage = makeBodyCodeObject(texts.endOfPage, texts.server);
    ComPtr<IHTMLNode> html;
    IHTMLNode* anchor = &body;
    if (tree.FindNode(BStr(u"HTML"), 0, html.put()) == S_OK) anchor = &required(html);
    ComPtr<IHTMLNode> parent = parentOf(*anchor);
    tree.InsertNode(&required(parent), anchor, endOfPage.get());

    for (const auto* list : {&m_controls, &m_tabulaObjects}) {
      for (const auto& record : *list) record->RewriteTag();
    }
    return S_OK;
  } catch (...) {
    return statusOfCurrentException();
  }
}

ComPtr<IHTMLNode> CFormControlList::makeBodyCodeObject(std::u16string_view statement, std::u16string_view server) {
  ComPtr<ITagDefinition> object;
  required(m_tagList).GetTagDefinition(BStr(u"OBJECT"), object.put());
  required(object);
  ComPtr<IHTMLElement> element = createHostElement();
  element->SetKind(kElementKindTag);
  element->SetTagDefinition(object.get());
  element->SetAttribute(BStr(u"VXTEXT"), BStr(statement));
  element->SetAttribute(BStr(u"CLASSID"), BStr(kBodyCodeClassId));
  element->SetAttribute(BStr(u"VXMODE"), BStr(u"RAW"));
  element->SetAttribute(BStr(u"VXSERVER"), BStr(server));
  element->SetAttribute(BStr(u"VXFOURGLWEBGENERATED"), BStr());
  ComPtr<IHTMLNode> node = createHostNode();
  node->SetElement(element.get());
  return node;
}

}  // namespace vx
