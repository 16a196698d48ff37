#include "controls/FormControlList.h"

#include <map>
#include <string>

#include "controls/BodyCode.h"
#include "controls/TagRewriter.h"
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

// The value of NAME when present (also when empty), else of ID; none when
// neither is present.
std::optional<std::u16string> controlNameOf(IHTMLElement& element) {
  if (auto name = readAttribute(element, u"NAME")) return name;
  return readAttribute(element, u"ID");
}

// The attributes both targets generate from, read once. `tagKind` is the
// kind by tag alone (a control without name is still an image or a static
// text object here), which says where its starting value is kept.
ControlAttributes attributesOf(IHTMLElement& element, AttributeRead type, ControlKind tagKind) {
  ControlAttributes attributes;
  attributes.type = std::move(type.value);
  attributes.typeReadable = succeeded(type.status);
  const std::u16string_view valueAttribute = tagKind == ControlKind::Image        ? u"SRC"
                                             : tagKind == ControlKind::StaticText ? u"VXTEXT"
                                                                                  : u"VALUE";
  attributes.value = readAttribute(element, valueAttribute);
  attributes.scriptable = hasAttribute(element, kServerScriptableAttribute) == 1;
  attributes.checked = hasAttribute(element, u"CHECKED") != 0;
  attributes.readOnly = hasAttribute(element, u"READONLY") != 0;
  auto component = readAttribute(element, u"VXBINDCOMPONENT");
  auto attribute = readAttribute(element, u"VXBINDATTRIBUTE");
  attributes.hasBindingAttribute = component || attribute;
  if (component && attribute) {
    attributes.binding =
        ControlBinding{std::move(*component), std::move(*attribute), readAttribute(element, u"VXBINDDATATYPE"),
                       hasAttribute(element, u"VXBINDRO") != 0};
  }
  // Each event attribute of the kind once: those of server JavaScript, then
  // the JSP ones that list lacks.
  const ControlKindInfo& info = controlKindInfo(tagKind);
  auto readEvent = [&](std::u16string_view event) {
    if (attributes.event(event)) return;
    if (std::optional<std::u16string> script = readAttribute(element, event)) {
      attributes.events.push_back({event, std::move(*script)});
    }
  };
  for (const ControlEvent& e : info.jsEvents) readEvent(e.attribute);
  for (const ControlEvent& e : info.jspEvents) readEvent(e.attribute);
  if (tagKind == ControlKind::Tabula) attributes.objectName = readAttribute(element, u"name");
  return attributes;
}

}  // namespace

CFormControlList::CFormControlList(ScriptTarget target, PageModelView model) {
  context_.target = target;
  context_.model = model;
}

HRESULT CFormControlList::create(IUnknown* htmlTreeExpert, IUnknown* tagList, ScriptTarget target, PageModelView model,
                                 std::unique_ptr<CFormControlList>* out) noexcept {
  if (!out) return E_POINTER;
  out->reset();
  try {
    std::unique_ptr<CFormControlList> list(new CFormControlList(target, model));
    HRESULT hr = queryService(htmlTreeExpert, &list->context_.treeExpert);
    if (failed(hr)) return hr;
    hr = queryService(tagList, &list->context_.tagList);
    if (failed(hr)) return hr;
    list->scan();
    *out = std::move(list);
    return S_OK;
  } catch (...) {
    return statusOfCurrentException();
  }
}

// Classifies each control once, from its tag name, TYPE and CLASSID.
void CFormControlList::scan() {
  IHTMLTreeExpert& tree = required(context_.treeExpert);
  // A page without BODY fails only when the body code objects need it.
  bodyNode_ = findBodyNode(tree);
  ComPtr<IHTMLNodeEnumerator> nodes;
  tree.FindNodesWithAttribute(BStr(kServerScriptableAttribute), nodes.put());
  required(nodes).Reset();
  // The first radio button of each group, by exact (case-sensitive) name, as
  // its place in controls_.
  std::map<std::u16string, std::size_t> radioGroups;
  // The nodes first, so that the records are made in place once their
  // number is known. An enumerator that fails part-way ends the scan with
  // what it yielded.
  std::vector<ComPtr<IHTMLNode>> found;
  for (;;) {
    ComPtr<IHTMLNode> node;
    std::uint32_t fetched = 0;
    if (failed(nodes->Next(1, node.put(), &fetched)) || fetched != 1) break;
    found.push_back(std::move(node));
  }
  controls_.reserve(found.size());
  for (ComPtr<IHTMLNode>& node : found) {
    CFormControl record;
    record.element = requiredElementOf(required(node));
    record.node = std::move(node);
    record.name = controlNameOf(*record.element);
    record.tagName = readTagName(*record.element);
    AttributeRead type = tryReadAttribute(*record.element, u"TYPE");
    const ControlClassification byTag =
        classifyControl(record.tagName, type.value, readAttribute(*record.element, u"CLASSID"));
    const ControlKind tagKind = byTag.kind;
    if (record.name) {
      record.kind = tagKind;
      record.inputType = byTag.inputType;
    }
    record.attributes = attributesOf(*record.element, std::move(type), tagKind);

    if (tagKind == ControlKind::RadioGroup) {
      // Buttons without NAME and ID share the empty name, and so one group.
      const std::u16string groupName = record.name.value_or(u"");
      if (const auto group = radioGroups.find(groupName); group != radioGroups.end()) {
        controls_[group->second].groupMembers.push_back(std::move(record));
        continue;
      }
      radioGroups.emplace(groupName, controls_.size());
      controls_.push_back(std::move(record));
    } else if (tagKind == ControlKind::Tabula) {
      tabulaObjects_.push_back(std::move(record));
    } else {
      controls_.push_back(std::move(record));
    }
  }
}

std::size_t CFormControlList::expectedTextLength() const noexcept {
  // A JSP control writes its field, creation, cast and save lines, and often
  // a class of its own (some 650 characters a control on a form full of them);
  // server JavaScript writes a third of that.
  const std::size_t perControl = context_.target == ScriptTarget::Jsp ? 1024 : 512;
  return (controls_.size() + tabulaObjects_.size()) * perControl;
}

HRESULT CFormControlList::insertBodyCode(TagRewritingSteps steps) noexcept {
  const BodyCodeTexts& texts = bodyCodeTexts(context_.target);
  try {
    IHTMLTreeExpert& tree = required(context_.treeExpert);

    ComPtr<IHTMLNode> prologue = makeBodyCodeObject(texts.prologue, texts.server);
    // On a page without BODY the editor decides what a parentless insert means;
    // the walk below then fails.
    tree.InsertNode(bodyNode_.get(), nullptr, prologue.get());

    ComPtr<IHTMLNode> epilogue = makeBodyCodeObject(texts.epilogue, texts.server);
    IHTMLNode& body = required(bodyNode_);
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

    forEachControl([&](const ControlSite& site) { rewriteTag(site.control, steps); });
    return S_OK;
  } catch (...) {
    return statusOfCurrentException();
  }
}

void CFormControlList::rewriteTag(const CFormControl& control, TagRewritingSteps steps) const {
  TagRewriter rewriter(control, context_);
  rewriter.run([&] { steps(control.kind).rewriteTag(rewriter); });
}

ComPtr<IHTMLNode> CFormControlList::makeBodyCodeObject(std::u16string_view statement,
                                                       std::u16string_view server) const {
  ComPtr<ITagDefinition> object;
  required(context_.tagList).GetTagDefinition(BStr(u"OBJECT"), object.put());
  required(object);
  ComPtr<IHTMLElement> element = createHostElement();
  element->SetKind(kElementKindTag);
  element->SetTagDefinition(object.get());
  element->SetAttribute(BStr(kBodyCodeStatement), BStr(statement));
  element->SetAttribute(BStr(u"CLASSID"), BStr(kBodyCodeClassId));
  element->SetAttribute(BStr(u"VXMODE"), BStr(u"RAW"));
  element->SetAttribute(BStr(u"VXSERVER"), BStr(server));
  element->SetAttribute(BStr(kBodyCodeMarker), BStr());
  ComPtr<IHTMLNode> node = createHostNode();
  node->SetElement(element.get());
  return node;
}

}  // namespace vx
