#pragma once
// The places of a generated JSP page that the page's object model and its
// form controls write into (sections).
//
// The page generator (JspPageGenerator.cpp) asks every contributor (the
// parameters', variables' and component objects' sections, then the
// controls') for one section at a time, in the order it lists them, and
// writes the page's own frame around them. A contributor overrides the
// sections it writes into; every other section writes nothing.
#include "platform/TextBuilder.h"

namespace vx {

class JspSections {
 public:
  // Declarations at page scope, ahead of the page class VXServerPageJSPClass.
  virtual void jspPageScope(TextBuilder& out);
  // Fields of the page class, right behind its header.
  virtual void jspFields(TextBuilder& out);
  // End of the body of __CreateObjectModel(), behind the page settings.
  virtual void jspCreateObjectModel(TextBuilder& out);
  // Body of __InitializeVariables().
  virtual void jspInitialize(TextBuilder& out);
  // Body of __SaveVariables().
  virtual void jspSave(TextBuilder& out);
  // Body of __UpdateParameters().
  virtual void jspUpdateParameters(TextBuilder& out);
  // Body of __UpdateVariables().
  virtual void jspUpdateVariables(TextBuilder& out);
  // Tabula factory methods of the page class, behind "// create web tabula".
  virtual void jspTabulaFactories(TextBuilder& out);
  // Link factory methods of the page class, behind "// create 4GL link".
  virtual void jspLinkFactories(TextBuilder& out);

 protected:
  ~JspSections() = default;
};

}  // namespace vx
