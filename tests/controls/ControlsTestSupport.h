#pragma once

// A page in the real page tree with its controls collection, for the form
// control tests; and the fixture files of those tests.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "controls/ControlKind.h"
#include "controls/FormControlList.h"
#include "host/PageElement.h"
#include "host/PageNode.h"
#include "host/PageServices.h"
#include "host/PageTreeTestSupport.h"
#include "js/JsControlEmitter.h"
#include "jsp/JspControlEmitter.h"
#include "platform/ClassRegistry.h"
#include "platform/ErrorInfo.h"

namespace vx::testing {

inline std::string controlsFixture(const std::string& name) {
  return readFileBytes(std::string(VX_TEST_DATA_DIR) + "/controls/" + name);
}

inline std::string narrow(std::u16string_view text) {
  std::string out;
  for (char16_t c : text) out += c < 0x80 ? static_cast<char>(c) : '?';
  return out;
}

// Each kind's step of tag rewriting in `target`, as its page generator hands
// it to the controls collection.
inline TagRewritingSteps rewritingStepsFor(ScriptTarget target) {
  if (target == ScriptTarget::Jsp) {
    return [](ControlKind kind) noexcept -> const TagRewritingStep& { return jspEmitterFor(kind); };
  }
  return [](ControlKind kind) noexcept -> const TagRewritingStep& { return jsEmitterFor(kind); };
}

// While it lives, the editor's element (T = CPageElement) or node
// (T = CPageNode) class can be created `allowed` more times; later creations
// fail with E_OUTOFMEMORY.
template <class T>
class CreationFailure {
 public:
  explicit CreationFailure(int allowed) {
    allowance() = allowed;
    ClassRegistry::instance().add(std::is_same_v<T, CPageNode> ? CLSID_HTMLNode : CLSID_HTMLElement, u"",
                                  &createWhileAllowed);
  }
  ~CreationFailure() { registerHostClasses(); }
  CreationFailure(const CreationFailure&) = delete;
  CreationFailure& operator=(const CreationFailure&) = delete;

 private:
  static int& allowance() {
    static int left = 0;
    return left;
  }
  static HRESULT createWhileAllowed(const IID& iid, void** out) noexcept {
    if (allowance()-- <= 0) {
      *out = nullptr;
      return E_OUTOFMEMORY;
    }
    return createObject<T>(iid, out);
  }
};

// The status an operation that raises AutomationError ends with; S_OK when it
// raises nothing.
template <class Operation>
HRESULT statusOf(Operation&& operation) {
  try {
    operation();
    return S_OK;
  } catch (const AutomationError& e) {
    return e.status();
  }
}

// Loads a page, scans it, and checks at the end that every automation object
// made on the way is gone again.
class ControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registerHostClasses();
    baseline_ = LiveObjects::count();
  }
  void TearDown() override {
    list_.reset();
    page_ = PageServices{};
    EXPECT_EQ(LiveObjects::count(), baseline_) << "an automation object leaked or was freed twice";
  }

  void load(std::string html) { page_ = makePageServices(std::move(html), u"page.jsp"); }

  // Scans the loaded page for the target; the collection is kept in list_.
  CFormControlList& scan(ScriptTarget target, PageModelView model = PageModelView()) {
    list_.reset();
    const HRESULT hr = CFormControlList::create(page_.treeExpert.get(), page_.tagList.get(), target, model, &list_);
    EXPECT_EQ(hr, S_OK);
    if (!list_) throw std::runtime_error("scan failed");
    return *list_;
  }

  // The control name as generated code would read it ("?" when missing).
  static std::string nameOf(const CFormControl& control) { return control.name ? narrow(*control.name) : "?"; }

  // Both targets, for tables that run each row in each.
  static constexpr ScriptTarget kTargets[] = {ScriptTarget::JavaScript, ScriptTarget::Jsp};
  static const char* targetName(ScriptTarget target) {
    return target == ScriptTarget::Jsp ? "JSP" : "server JavaScript";
  }

  PageServices page_;
  std::unique_ptr<CFormControlList> list_;
  std::int64_t baseline_ = 0;
};

}  // namespace vx::testing
