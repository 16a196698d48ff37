// Fuzzes the page tree: any input, read in the encoding a browser would find
// for it (byte order mark, meta prescan, UTF-8, a guess), must parse, write
// back byte for byte while untouched, take a few edits chosen by the input,
// and still write and parse again without fault. UTF-16 and ISO-2022-JP pages
// go through the converted source and its map back to the page's bytes.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/EncodingSniffer.h"
#include "host/HtmlDocument.h"
#include "host/TextCodec.h"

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
  const std::string page(reinterpret_cast<const char*>(data), size);
  const vx::SniffedEncoding encoding = vx::sniffEncoding(page, std::nullopt);
  vx::HtmlDocument document;
  if (document.load(std::make_unique<vx::StringPageBytes>(page), encoding.encoding, encoding.byteOrderMarkLength)
          .status != vx::HtmlParseStatus::Ok) {
    return 0;  // UTF-16 of an odd length
  }
  if (document.toHtml() != page) __builtin_trap();  // the untouched tree must give its page back
  // Edits are made of the tree's own texts (the page's bytes or their UTF-8).
  std::string source;
  vx::StringSink sink(source);
  document.write(sink, false);
  if (document.textEncoding() != encoding.encoding) source = page;  // converted: any bytes will do
  vx::TextCodec codec(document.textEncoding());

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
    (void)codec.decode(node.text());
    (void)codec.encode(codec.decode(name), vx::Unmappable::CharacterReference);
  }

  const std::string edited = document.toHtml();
  vx::HtmlDocument reread;
  if (reread.load(std::make_unique<vx::StringPageBytes>(edited), encoding.encoding, encoding.byteOrderMarkLength)
          .status != vx::HtmlParseStatus::Ok) {
    __builtin_trap();  // an edited UTF-16 page is still whole UTF-16
  }
  if (reread.toHtml() != edited) __builtin_trap();
  return 0;
}
