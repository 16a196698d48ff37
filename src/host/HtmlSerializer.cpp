#include "host/HtmlSerializer.h"

#include <optional>

#include "host/HtmlNodeStore.h"
#include "host/TextCodec.h"
#include "host/Utf16Text.h"

namespace vx {
namespace {

// Writes a page in a converted encoding: the tree's UTF-8 runs as the page's
// own bytes they came from, edits encoded anew. In ISO-2022-JP the output's
// mode is followed so that every run is read in the mode it was written in,
// and no two escape sequences meet (a browser shows U+FFFD between them):
// consecutive edits are encoded together, and the return to ASCII that ends
// an encoded edit is left out when what follows sets its own mode.
class ConvertedOutput {
 public:
  ConvertedOutput(const ConvertedSource& converted, HtmlSink& sink)
      : converted_(converted),
        sink_(sink),
        codec_(converted.encoding()),
        iso2022Jp_(converted.encoding() == TextEncoding::Iso2022Jp) {}

  void source(std::uint32_t begin, std::uint32_t end) {
    flushEdits();
    const ConvertedSource::Position from = converted_.locate(begin);
    const ConvertedSource::Position to = converted_.locate(end);
    const std::string_view bytes = converted_.page().substr(from.page, to.page - from.page);
    if (!startsWithEscape(bytes)) switchMode(from.mode);
    sink_.write(bytes);
    mode_ = to.mode;
    lastWasEdit_ = false;
  }

  void edit(std::string_view utf8) { pendingEdits_ += utf8; }

  void finish() {
    flushEdits();
    if (lastWasEdit_) switchMode(Iso2022JpMode::Ascii);
  }

 private:
  static bool startsWithEscape(std::string_view bytes) noexcept { return !bytes.empty() && bytes.front() == '\x1B'; }

  void switchMode(Iso2022JpMode mode) {
    if (!iso2022Jp_ || mode == mode_) return;
    sink_.write(iso2022JpEscape(mode));
    mode_ = mode;
  }

  void flushEdits() {
    if (pendingEdits_.empty()) return;
    std::string encoded = codec_.encode(utf16FromUtf8(pendingEdits_), Unmappable::CharacterReference);
    pendingEdits_.clear();
    if (iso2022Jp_) {
      if (!startsWithEscape(encoded)) switchMode(Iso2022JpMode::Ascii);
      const std::string_view reset = iso2022JpEscape(Iso2022JpMode::Ascii);
      if (std::string_view(encoded).ends_with(reset)) encoded.resize(encoded.size() - reset.size());
      // The mode the last escape sequence left.
      const std::size_t lastEscape = encoded.rfind('\x1B');
      if (lastEscape != std::string::npos) {
        for (const Iso2022JpMode mode : {Iso2022JpMode::Ascii, Iso2022JpMode::Roman, Iso2022JpMode::Katakana,
                                         Iso2022JpMode::DoubleByte}) {
          if (std::string_view(encoded).substr(lastEscape).starts_with(iso2022JpEscape(mode))) mode_ = mode;
        }
      }
    }
    if (!encoded.empty()) sink_.write(encoded);
    lastWasEdit_ = true;
  }

  const ConvertedSource& converted_;
  HtmlSink& sink_;
  TextCodec codec_;
  const bool iso2022Jp_;
  Iso2022JpMode mode_ = Iso2022JpMode::Ascii;
  bool lastWasEdit_ = false;
  std::string pendingEdits_;
};

class TreeWriter {
 public:
  TreeWriter(const HtmlNodeStore& store, HtmlSink& sink) : store_(store), sink_(sink) {
    if (store.converted) converted_.emplace(*store.converted, sink);
  }

  void writeAll() {
    std::uint32_t current = store_.nodes[kRootNode].firstChild;
    while (current != kNoNode) {
      const NodeRecord& node = store_.nodes[current];
      if (!(node.flags & kNodeHidden)) {
        writeOpening(node);
        if (node.firstChild != kNoNode) {
          current = node.firstChild;
          continue;
        }
        writeClosing(node);
      }
      while (current != kRootNode && store_.nodes[current].nextSibling == kNoNode) {
        current = store_.nodes[current].parent;
        if (current != kRootNode) writeClosing(store_.nodes[current]);
      }
      current = current == kRootNode ? kNoNode : store_.nodes[current].nextSibling;
    }
    flush();
    if (converted_) converted_->finish();
  }

 private:
  // Source runs that follow each other are gathered into one sink call.
  void put(TextSpan span) {
    if (span.length == 0) return;
    if (HtmlNodeStore::isEdited(span)) {
      putLiteral(store_.text(span));
      return;
    }
    if (pendingLength_ != 0 && span.begin == pendingBegin_ + pendingLength_) {
      pendingLength_ += span.length;
      return;
    }
    flush();
    pendingBegin_ = span.begin;
    pendingLength_ = span.length;
  }

  void putSource(std::uint32_t begin, std::uint32_t end) { put(TextSpan{begin, end - begin}); }

  void putLiteral(std::string_view text) {
    flush();
    if (text.empty()) return;
    if (converted_) {
      converted_->edit(text);
    } else {
      sink_.write(text);
    }
  }

  void flush() {
    if (pendingLength_ == 0) return;
    if (converted_) {
      converted_->source(pendingBegin_, pendingBegin_ + pendingLength_);
    } else {
      sink_.write(store_.text(TextSpan{pendingBegin_, pendingLength_}));
    }
    pendingLength_ = 0;
  }

  void writeOpening(const NodeRecord& node) {
    if (node.kind == kDocumentKind) return;
    if (node.kind != kElementKind) {
      put(node.token);
      return;
    }
    if (!(node.flags & (kNodeCreated | kNodeStartTagEdited))) {
      put(node.token);
      return;
    }
    writeStartTag(node);
  }

  void writeStartTag(const NodeRecord& node) {
    if (node.name.length == 0) return;
    putLiteral("<");
    put(node.name);
    // A parsed attribute written right after the one it followed in the source
    // keeps its original (possibly empty) separation; elsewhere it needs one space.
    std::uint32_t previousSourceEnd = kEditedText;
    for (std::uint32_t i = 0; i < node.attributeCount; ++i) {
      const AttributeRecord& attribute = store_.attributes[node.firstAttribute + i];
      if (attribute.flags & kAttributeRemoved) continue;
      if (attribute.flags & kAttributeCreated) {
        putLiteral(" ");
        put(attribute.name);
        writeValue(attribute);
        previousSourceEnd = kEditedText;
        continue;
      }
      const bool hasLead = attribute.name.begin > attribute.rawBegin;
      if (!hasLead && attribute.rawBegin != previousSourceEnd) putLiteral(" ");
      if (attribute.flags & kAttributeChanged) {
        putSource(attribute.rawBegin, attribute.name.begin);
        put(attribute.name);
        writeValue(attribute);
        previousSourceEnd = kEditedText;
      } else {
        putSource(attribute.rawBegin, attribute.rawEnd);
        previousSourceEnd = attribute.rawEnd;
      }
    }
    if (node.flags & kNodeCreated) {
      putLiteral(">");
    } else {
      putSource(node.tagTail, node.token.begin + node.token.length);
    }
  }

  void writeValue(const AttributeRecord& attribute) {
    if (attribute.flags & kAttributeBare) return;
    putLiteral("=\"");
    put(attribute.value);
    putLiteral("\"");
  }

  void writeClosing(const NodeRecord& node) {
    if (node.kind != kElementKind || node.name.length == 0) return;
    if (node.endTag.length != 0) {
      if (node.flags & kNodeRenamed) {
        writeGeneratedEndTag(node);
      } else {
        put(node.endTag);
      }
      return;
    }
    if (node.flags & kNodeEndTagOmitted) return;
    if (!hasTagProperty(node.tag, kVoidTag)) writeGeneratedEndTag(node);
  }

  void writeGeneratedEndTag(const NodeRecord& node) {
    putLiteral("</");
    put(node.name);
    putLiteral(">");
  }

  const HtmlNodeStore& store_;
  HtmlSink& sink_;
  std::optional<ConvertedOutput> converted_;
  std::uint32_t pendingBegin_ = 0;
  std::uint32_t pendingLength_ = 0;
};

}  // namespace

void writeHtml(const HtmlNodeStore& store, HtmlSink& sink) { TreeWriter(store, sink).writeAll(); }

}  // namespace vx
