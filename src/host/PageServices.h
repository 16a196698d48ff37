#pragma once

// Building the editor's page services for a page, as the host hands them to
// the server page control, and registering the editor's creatable classes.
//
//   registerHostClasses();                       // once, before generating
//   PageServices page = makePageServices(html, u"orders.jsp");
//   control->GenerateJSP(page.treeExpert.get(), page.tagList.get(), ...);
//   std::string saved = page.html();            // the edited page
//
// An untouched page's html() is its input byte for byte.

#include <cstdint>
#include <memory>
#include <string>

#include "host/HtmlDocument.h"
#include "host/PageDocument.h"
#include "hostapi/HostInterfaces.h"

namespace vx {

struct PageServices {
  ComPtr<IHTMLTreeExpert> treeExpert;
  ComPtr<ITagList> tagList;
  std::shared_ptr<PageDocument> document;  // the tree the services work on
  HtmlParseResult parse;                   // how reading the page went (string form)

  // The page as the tree now stands, edits included, in the page's encoding.
  std::string html() const { return document->tree.toHtml(); }
};

// Makes the services over a loaded page tree. `pageFileName` is what the page
// information object reports as the page's name; `sessionFlag` is what
// GetSessionFlag answers (the host's setting, on by default).
PageServices makePageServices(HtmlDocument tree, std::u16string pageFileName, std::int32_t sessionFlag = 1);
// The same for a page in UTF-8 (any bytes) held in a string.
PageServices makePageServices(std::string utf8Html, std::u16string pageFileName, std::int32_t sessionFlag = 1);

// Makes the editor's element ({A5A504F5-0000-4836-94C4-41EC265E09B4}) and
// node ({A5A55606-0000-4553-852C-41C54C4AEAC9}) classes creatable through the
// class registry; they are created detached. Calling it again is harmless.
void registerHostClasses();

}  // namespace vx
