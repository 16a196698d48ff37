#pragma once
// The script targets, and the places of a generated page that the page's
// object model and its form controls write into (sections), named per target.
//
// Each page generator asks every contributor (the parameters, variables and
// component objects collections, then the controls collection) for one
// section at a time, in the order the generator lists them (see
// control/JspPageGenerator.cpp and control/JavaScriptPageGenerator.cpp), and
// writes the page's own frame around them. A contributor overrides the
// sections it writes into; every other section writes nothing.
#include "platform/TextBuilder.h"

namespace vx {

enum class ScriptTarget { Jsp, JavaScript };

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

class JavaScriptSections {
 public:
  // Declarations of the page's variables, behind "var vxPage;".
  virtual void jsDeclarations(TextBuilder& out);
  // End of the body of vxPage___CreateObjectModel(), behind the page settings.
  virtual void jsCreateObjectModel(TextBuilder& out);
  // Body of vxPage___InitializeVariables().
  virtual void jsInitialize(TextBuilder& out);
  // Body of vxPage___SaveVariables().
  virtual void jsSave(TextBuilder& out);
  // Event functions, behind the page event handlers and before the statements
  // that fetch and run the page object.
  virtual void jsControlEvents(TextBuilder& out);

 protected:
  ~JavaScriptSections() = default;
};

}  // namespace vx
