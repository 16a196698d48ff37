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
        for (const Iso2022JpMode mode :
             {Iso2022JpMode::Ascii, Iso2022JpMode::Roman, Iso2022JpMode::Katakana, Iso2022JpMode::DoubleByte}) {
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
    std::uint32_t current = store_.firstChild(kRootNode);
    while (current != kNoNode) {
      if (!store_.hasFlag(current, kNodeHidden)) {
        writeOpening(current);
        const std::uint32_t child = store_.firstChild(current);
        if (child != kNoNode) {
          current = child;
          continue;
        }
        writeClosing(current);
      }
      std::uint32_t next = store_.nextSibling(current);
      while (next == kNoNode && current != kRootNode) {
        current = store_.parent(current);
        if (current != kRootNode) {
          writeClosing(current);
          next = store_.nextSibling(current);
        }
      }
      current = next;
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

  void writeOpening(std::uint32_t node) {
    const std::uint8_t kind = store_.kind(node);
    if (kind == kDocumentKind) return;
    if (kind != kElementKind) {
      put(store_.textSpan(node));
      return;
    }
    const NodeEdits* edited = store_.findEdits(node);
    if (edited && edited->startTag) {
      writeStartTag(node, *edited);
    } else {
      putSource(store_.places[node].begin, store_.tokenEnd(node));
    }
  }

  void writeStartTag(std::uint32_t node, const NodeEdits& edited) {
    const TextSpan name = store_.nameSpan(node);
    if (name.length == 0) return;
    putLiteral("<");
    put(name);
    // A parsed attribute written right after the one it followed in the source
    // keeps its original (possibly empty) separation; elsewhere it needs one space.
    std::uint32_t previousSourceEnd = kEditedText;
    for (const AttributeRecord& attribute : edited.startTag->attributes) {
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
    if (store_.hasFlag(node, kNodeCreated)) {
      putLiteral(">");
    } else {
      putSource(edited.startTag->tagTail, store_.tokenEnd(node));
    }
  }

  void writeValue(const AttributeRecord& attribute) {
    if (attribute.flags & kAttributeBare) return;
    putLiteral("=\"");
    put(attribute.value);
    putLiteral("\"");
  }

  // Closes an element: its parsed end tag (anew when it was renamed), else
  // a generated one unless it was parsed without one or takes none.
  void writeClosing(std::uint32_t node) {
    if (store_.kind(node) != kElementKind) {
      finished(node, store_.hasFlag(node, kNodeCreated) ? 0 : store_.tokenEnd(node));
      return;
    }
    const NodeEdits* edited = store_.findEdits(node);
    if (edited && edited->name && edited->name->length == 0) return;
    if (store_.hasFlag(node, kNodeCreated)) {
      if (!store_.hasFlag(node, kNodeVoid)) writeGeneratedEndTag(node);
      return;
    }
    const std::uint32_t endTagBegin = contentEnd(node);
    const std::uint32_t endTagEnd = endTagBegin + store_.endTagLength(node);
    if (endTagEnd != endTagBegin) {
      if (edited && edited->name) {
        writeGeneratedEndTag(node);  // renamed
      } else {
        putSource(endTagBegin, endTagEnd);
      }
    } else if (!store_.hasFlag(node, kNodeEndTagOmitted) && !store_.hasFlag(node, kNodeVoid)) {
      writeGeneratedEndTag(node);
    }
    finished(node, endTagEnd);
  }

  void writeGeneratedEndTag(std::uint32_t node) {
    putLiteral("</");
    put(store_.nameSpan(node));
    putLiteral(">");
  }

  // A parsed element's content ends where its end tag (parsed or not) would
  // stand: after the extent of its last parsed child, which is usually the
  // node finished just before.
  std::uint32_t contentEnd(std::uint32_t element) const noexcept {
    const NodePlace& place = store_.places[element];
    if (place.subtreeEnd == element + 1) return store_.tokenEnd(element);
    const std::uint32_t last = finishedNode_;
    if (last != kNoNode && store_.places[last].parent == element &&
        store_.places[last].subtreeEnd == place.subtreeEnd) {
      return finishedExtentEnd_;
    }
    return store_.extentEnd(element) - store_.endTagLength(element);
  }

  void finished(std::uint32_t node, std::uint32_t extentEnd) noexcept {
    if (store_.hasFlag(node, kNodeCreated)) return;
    finishedNode_ = node;
    finishedExtentEnd_ = extentEnd;
  }

  const HtmlNodeStore& store_;
  HtmlSink& sink_;
  std::optional<ConvertedOutput> converted_;
  std::uint32_t pendingBegin_ = 0;
  std::uint32_t pendingLength_ = 0;
  // The parsed node whose closing was written last, and where its parsed extent ends.
  std::uint32_t finishedNode_ = kNoNode;
  std::uint32_t finishedExtentEnd_ = 0;
};

}  // namespace

void writeHtml(const HtmlNodeStore& store, HtmlSink& sink) { TreeWriter(store, sink).writeAll(); }

}  // namespace vx
