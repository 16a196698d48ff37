#pragma once
// The JSP text of the page's object model: what the parameters, the variables
// and the component objects write into each section of the page class, under
// a heading per section they take part in. Names, values and the other fields
// go in as stored, without escaping.
#include "jsp/JspSections.h"
#include "model/PageParam.h"
#include "model/PageTarnObj.h"
#include "model/PageVar.h"

namespace vx {

// Page scope and __SaveVariables get the heading alone.
class JspParameterSections final : public JspSections {
 public:
  explicit JspParameterSections(const CPageParamCollection& parameters) : parameters_(parameters) {}
  void jspPageScope(TextBuilder& out) override;
  void jspFields(TextBuilder& out) override;
  void jspCreateObjectModel(TextBuilder& out) override;
  void jspInitialize(TextBuilder& out) override;
  void jspSave(TextBuilder& out) override;
  void jspUpdateParameters(TextBuilder& out) override;

 private:
  const CPageParamCollection& parameters_;
};

// Only session variables are saved.
class JspVariableSections final : public JspSections {
 public:
  explicit JspVariableSections(const CPageVarCollection& variables) : variables_(variables) {}
  void jspFields(TextBuilder& out) override;
  void jspCreateObjectModel(TextBuilder& out) override;
  void jspInitialize(TextBuilder& out) override;
  void jspSave(TextBuilder& out) override;
  void jspUpdateVariables(TextBuilder& out) override;

 private:
  const CPageVarCollection& variables_;
};

class JspComponentObjectSections final : public JspSections {
 public:
  explicit JspComponentObjectSections(const CPageTarnObjCollection& objects) : objects_(objects) {}
  void jspPageScope(TextBuilder& out) override;
  void jspFields(TextBuilder& out) override;
  void jspCreateObjectModel(TextBuilder& out) override;
  void jspInitialize(TextBuilder& out) override;
  void jspSave(TextBuilder& out) override;

 private:
  const CPageTarnObjCollection& objects_;
};

}  // namespace vx
