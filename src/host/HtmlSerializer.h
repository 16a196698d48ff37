#pragma once

#include <string>
#include <string_view>

namespace vx {

struct HtmlNodeStore;

// Receives the bytes of a written page, in order.
class HtmlSink {
 public:
  virtual ~HtmlSink() = default;
  virtual void write(std::string_view bytes) = 0;
};

// Appends everything written to a string.
class StringSink final : public HtmlSink {
 public:
  explicit StringSink(std::string& out) : out_(out) {}
  void write(std::string_view bytes) override { out_.append(bytes); }

 private:
  std::string& out_;
};

// Writes the tree in document order without recursion, so any depth is safe.
// What was parsed and not changed is copied from the page byte for byte, so
// an untouched tree gives back its page. Changed nodes are written anew (in a
// page of a converted encoding, encoded into it; a character it cannot hold
// becomes a numeric character reference):
//  - an element whose name or attributes changed gets a new start tag: its
//    current name, the unchanged attributes exactly as they stood (with their
//    leading white space), changed ones as their leading white space, the
//    name as written and ="value", new ones as  name="value"; a bare
//    attribute is its name alone. Values are written verbatim, never
//    entity-escaped: they hold server directives that the server evaluates
//    before a browser sees the page;
//  - a renamed element's parsed end tag is written with the new name; an
//    element parsed without an end tag gets none; a created element gets one
//    unless its tag is void; an element with an empty name writes no tags;
//  - text-like nodes write their current text verbatim;
//  - hidden nodes (kind 6) are not written, nor is their content.
void writeHtml(const HtmlNodeStore& store, HtmlSink& sink);

}  // namespace vx
