#pragma once
// The places of a generated server JavaScript page that the page's object
// model and its form controls write into (sections).
//
// The page generator (JsPageGenerator.cpp) asks every contributor (the
// parameters', variables' and component objects' sections, then the
// controls') for one section at a time, in the order it lists them, and
// writes the page's own frame around them. A contributor overrides the
// sections it writes into; every other section writes nothing.
#include "platform/TextBuilder.h"

namespace vx {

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
