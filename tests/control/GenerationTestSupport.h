#pragma once
// Helpers shared by the page generation tests: a server page control and a
// real page tree with its services, the generators' outputs, golden fixtures
// of tests/data/generation, and the BODY tag's attributes as the tree holds them.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include <utf8.h>

#include "control/PageGeneration.h"
#include "control/ServerPageCtrl.h"
#include "host/PageServices.h"
#include "model/ModelTestSupport.h"

namespace vx::testing {

// A golden text from tests/data/generation, read byte for byte as UTF-8.
inline std::u16string readGolden(const std::string& name) {
  std::ifstream in(std::string(VX_TEST_DATA_DIR) + "/generation/" + name, std::ios::binary);
  EXPECT_TRUE(in) << "missing fixture " << name;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  const std::string utf8 = bytes.str();
  EXPECT_TRUE(utf8::is_valid(utf8.begin(), utf8.end())) << "fixture " << name << " is not UTF-8";
  return utf8::utf8to16(utf8);
}

struct JspOutput {
  HRESULT status = E_UNEXPECTED;
  BStr declaration;
  BStr script;
  // Both texts as one JSP golden fixture holds them.
  std::u16string golden() const { return u"## declaration\n" + declaration.str() + u"## script\n" + script.str(); }
};

struct JavaScriptOutput {
  HRESULT status = E_UNEXPECTED;
  BStr text;
};

// One control and one page; checks at the end that every automation object
// made during the test is gone again.
class GenerationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registerHostClasses();
    baseline_ = LiveObjects::count();
    control_ = make<CVXServerPageCtrl>();
  }
  void TearDown() override {
    control_.reset();
    page_ = PageServices{};
    EXPECT_EQ(LiveObjects::count(), baseline_) << "an automation object leaked or was freed twice";
  }

  void load(std::string html, std::u16string fileName = u"orders.jsp", std::int32_t sessionFlag = 1) {
    page_ = makePageServices(std::move(html), std::move(fileName), sessionFlag);
  }

  // Through the control's automation member, as the editor calls it.
  JspOutput generateJsp(const BStr& pageName = BStr(u"orders.jsp")) {
    JspOutput out;
    out.status =
        control_->GenerateJSP(page_.treeExpert.get(), page_.tagList.get(), pageName, &out.declaration, &out.script);
    return out;
  }
  JavaScriptOutput generateJavaScript() {
    JavaScriptOutput out;
    out.status = control_->GenerateJavaScript(page_.treeExpert.get(), page_.tagList.get(), &out.text);
    return out;
  }

  ComPtr<IHTMLElement> body() {
    ComPtr<IHTMLNode> node;
    EXPECT_EQ(page_.treeExpert->FindNode(BStr(u"BODY"), 0, node.put()), S_OK);
    ComPtr<IUnknown> element;
    if (node) {
      EXPECT_EQ(node->GetElement(element.put()), S_OK);
    }
    return element.as<IHTMLElement>();
  }
  // A BODY attribute as the tree now holds it; nullopt when absent.
  std::optional<std::u16string> bodyAttribute(const char16_t* name) {
    BStr value;
    EXPECT_EQ(body()->GetAttribute(BStr(name), &value), S_OK);
    if (value.isNull()) return std::nullopt;
    return value.str();
  }

  ComPtr<CVXServerPageCtrl> control_;
  PageServices page_;
  std::int64_t baseline_ = 0;
};

}  // namespace vx::testing
