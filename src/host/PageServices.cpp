/*
 * Assembles the page services: one PageDocument is created and shared by the tree expert and by
 * every wrapper it hands out. The string overload first parses the text, then builds the same
 * services and records how the parse went.
 */
#include "host/PageServices.h"

#include "host/PageElement.h"
#include "host/PageNode.h"
#include "host/PageTagList.h"
#include "host/PageTreeExpert.h"
#include "platform/ClassRegistry.h"

namespace vx {

PageServices makePageServices(HtmlDocument tree, std::u16string pageFileName, std::int32_t sessionFlag) {
  auto document = std::make_shared<PageDocument>();
  document->tree = std::move(tree);
  document->pageFileName = std::move(pageFileName);
  document->sessionFlag = sessionFlag;
  PageServices services;
  services.treeExpert = make<CPageTreeExpert>(document);
  // The tag list is made without the document.
  services.tagList = make<CPageTagList>();
  services.document = std::move(document);
  return services;
}

PageServices makePageServices(std::string utf8Html, std::u16string pageFileName, std::int32_t sessionFlag) {
  HtmlDocument tree;
  const HtmlParseResult parse = tree.load(std::move(utf8Html));
  PageServices services = makePageServices(std::move(tree), std::move(pageFileName), sessionFlag);
  // The parse result is kept even when it reports failure; the services are built over whatever
  // the tree then holds.
  services.parse = parse;
  return services;
}

void registerHostClasses() {
  ClassRegistry& registry = ClassRegistry::instance();
  registry.add(CLSID_HTMLElement, u"", &createObject<CPageElement>);
  registry.add(CLSID_HTMLNode, u"", &createObject<CPageNode>);
}

}  // namespace vx
