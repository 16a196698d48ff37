#pragma once
// The server JavaScript text of the page's object model: what the parameters,
// the variables and the component objects write into each section of the
// page, under a heading per section they take part in. Names, values and the
// other fields go in as stored, without escaping; the variables' type is left out.
#include "js/JsSections.h"
#include "model/PageParam.h"
#include "model/PageTarnObj.h"
#include "model/PageVar.h"

namespace vx {

// vxPage___SaveVariables gets the heading alone.
class JsParameterSections final : public JavaScriptSections {
 public:
  explicit JsParameterSections(const CPageParamCollection& parameters) : parameters_(parameters) {}
  void jsDeclarations(TextBuilder& out) override;
  void jsCreateObjectModel(TextBuilder& out) override;
  void jsInitialize(TextBuilder& out) override;
  void jsSave(TextBuilder& out) override;

 private:
  const CPageParamCollection& parameters_;
};

class JsVariableSections final : public JavaScriptSections {
 public:
  explicit JsVariableSections(const CPageVarCollection& variables) : variables_(variables) {}
  void jsDeclarations(TextBuilder& out) override;
  void jsCreateObjectModel(TextBuilder& out) override;
  void jsInitialize(TextBuilder& out) override;
  void jsSave(TextBuilder& out) override;

 private:
  const CPageVarCollection& variables_;
};

class JsComponentObjectSections final : public JavaScriptSections {
 public:
  explicit JsComponentObjectSections(const CPageTarnObjCollection& objects) : objects_(objects) {}
  void jsDeclarations(TextBuilder& out) override;
  void jsCreateObjectModel(TextBuilder& out) override;
  void jsInitialize(TextBuilder& out) override;
  void jsSave(TextBuilder& out) override;

 private:
  const CPageTarnObjCollection& objects_;
};

}  // namespace vx
