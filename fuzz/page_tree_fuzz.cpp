// Fuzzes the page tree: any input must parse, write back byte for byte while
// untouched, take a few edits chosen by the input, and still write and parse
// again without fault.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/HtmlDocument.h"

namespace {

// Reads edit choices from the tail of the input.
class Choices {
 public:
  Choices(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  std::uint8_t next() { return size_ == 0 ? 0 : data_[index_++ % size_]; }
  std::string_view slice(std::string_view source) {
    if (source.empty()) return {};
    const std::size_t begin = (next() * 131u + next()) % source.size();
    return source.substr(begin, next() % 24u);
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t index_ = 0;
};

std::vector<vx::HtmlNode> allNodes(const vx::HtmlDocument& document) {
  std::vector<vx::HtmlNode> nodes;
  vx::HtmlNode node = document.root();
  while (node) {
    nodes.push_back(node);
    if (node.firstChild()) {
      node = node.firstChild();
      continue;
    }
    while (node && !node.nextSibling()) node = node.parent();
    if (node) node = node.nextSibling();
  }
  return nodes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string source(reinterpret_cast<const char*>(data), size);
  vx::HtmlDocument document;
  document.load(source);
  if (document.toHtml() != source) __builtin_trap();  // the untouched tree must give its source back

  std::vector<vx::HtmlNode> nodes = allNodes(document);
  Choices choices(data, size);
  const int edits = choices.next() % 8;
  for (int i = 0; i < edits; ++i) {
    vx::HtmlNode node = nodes[choices.next() % nodes.size()];
    vx::HtmlNode other = nodes[choices.next() % nodes.size()];
    const std::string_view name = choices.slice(source);
    switch (choices.next() % 9) {
      case 0: node.setAttribute(name, choices.slice(source)); break;
      case 1: node.setAttribute(name, std::nullopt); break;
      case 2: node.removeAttribute(name); break;
      case 3: node.setTagName(name); break;
      case 4: node.setText(name); break;
      case 5: node.setKind(static_cast<vx::NodeKind>(choices.next() % 9)); break;
      case 6: node.insertChild(other.parent() == node ? other : vx::HtmlNode(), document.createText(name)); break;
      case 7: node.insertChild(vx::HtmlNode(), other); break;
      default: {
        vx::HtmlNode element = document.createElement(name);
        element.setAttribute("a", choices.slice(source));
        nodes.push_back(element);
        node.insertChild(node.lastChild(), element);
        break;
      }
    }
    (void)document.findElement(name);
    (void)document.findElementsWithAttribute(name);
  }

  const std::string edited = document.toHtml();
  vx::HtmlDocument reread;
  reread.load(edited);
  if (reread.toHtml() != edited) __builtin_trap();
  return 0;
}
