#include "check/ControlCheck.h"

#include <map>
#include <memory>

#include "control/ServerPageCtrl.h"
#include "controls/FormControlList.h"
#include "host/PageNode.h"

namespace vx::check {
namespace {

std::optional<std::size_t> offsetOf(const CFormControl& control) {
  const CPageNode* node = CPageNode::fromInterface(control.node.get());
  return node ? node->treeNode().sourceOffset() : std::nullopt;
}

// The names of the model's objects, with what bears each ("variable 'x'").
std::map<std::u16string, std::u16string> modelNames(const CVXServerPageCtrl& control) {
  std::map<std::u16string, std::u16string> names;
  const auto add = [&](const CServerPageObjectsCollection& collection, std::u16string_view kind) {
    for (std::size_t i = 0; i < collection.size(); ++i) {
      const std::u16string& name = collection.at(i).name();
      names.emplace(name, std::u16string(kind) + u" " + quoted(name));
    }
  };
  add(control.pageParameters(), u"parameter");
  add(control.pageVariables(), u"variable");
  add(control.componentObjects(), u"component object");
  return names;
}

class ControlChecker {
 public:
  ControlChecker(const PageCheckInput& input, Findings& findings)
      : input_(input), findings_(findings), modelNames_(modelNames(input.control)) {}

  void run(const CFormControlList& list) {
    list.forEachControl([&](const ControlSite& site) { checkName(site.control); });
  }

 private:
  void checkName(const CFormControl& control) {
    const auto at = offsetOf(control);
    const std::u16string tag = control.tagName ? *control.tagName : std::u16string(u"?");
    if (!control.name) {
      findings_.add(kControlWithoutName, FindingPlace::Page, at,
                    u"this " + tag + u" is server-scriptable but has neither NAME nor ID; generation leaves it out");
      return;
    }
    const std::u16string& name = *control.name;
    const std::u16string what = u"control " + quoted(name);
    checkIdentifier(input_.targets, findings_, FindingPlace::Page, at, u"the name of " + what, name);
    if (const auto clash = modelNames_.find(name); clash != modelNames_.end()) {
      findings_.add(kControlNameClash, FindingPlace::Page, at,
                    what + u" has the name of the model's " + clash->second +
                        u"; the generated code declares the name twice");
    }
    const auto [first, added] = controlNames_.emplace(name, at);
    if (!added) {
      findings_.add(kDuplicateControlName, FindingPlace::Page, at,
                    u"another control is named " + quoted(name) + u" already; the generated code declares it twice");
    }
  }

  const PageCheckInput& input_;
  Findings& findings_;
  std::map<std::u16string, std::u16string> modelNames_;
  std::map<std::u16string, std::optional<std::size_t>> controlNames_;
};

}  // namespace

void checkControls(const PageCheckInput& input, Findings& findings) {
  // The scan finds the same records for both targets.
  std::unique_ptr<CFormControlList> list;
  const HRESULT status =
      CFormControlList::create(input.page.treeExpert.get(), input.page.tagList.get(), ScriptTarget::Jsp,
                               PageModelView(input.control.pageVariables()), &list);
  if (failed(status) || !list) return;  // a page the scan cannot read fails generation, named by the body check
  ControlChecker(input, findings).run(*list);
}

}  // namespace vx::check
