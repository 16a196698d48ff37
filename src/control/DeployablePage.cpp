#include "control/DeployablePage.h"

#include <string_view>

#include "controls/BodyCode.h"
#include "host/HtmlDocument.h"
#include "host/TextCodec.h"
#include "platform/ErrorInfo.h"

namespace vx {
namespace {

// Where a block's code needs a backslash: before a '>' that would end the
// block, "%>" in a JSP block, "-->" in a server JavaScript comment (also with
// backslashes between the "--" and the '>'). Both rules look at ASCII
// characters only, so they apply alike to UTF-16 text and to the bytes of any
// encoding the tree holds texts in.
enum class BlockKind { Jsp, ServerScript };

template <class Char>
bool needsBackslashBefore(BlockKind kind, std::basic_string_view<Char> code, std::size_t i) {
  if (code[i] != Char('>')) return false;
  if (kind == BlockKind::Jsp) return i > 0 && code[i - 1] == Char('%');
  std::size_t start = i;  // start of the backslashes right before the '>'
  while (start > 0 && code[start - 1] == Char('\\')) --start;
  return start >= 2 && code[start - 1] == Char('-') && code[start - 2] == Char('-');
}

template <class Char>
std::basic_string<Char> escapeBlock(BlockKind kind, std::basic_string_view<Char> code) {
  std::basic_string<Char> out;
  out.reserve(code.size());
  for (std::size_t i = 0; i < code.size(); ++i) {
    if (needsBackslashBefore(kind, code, i)) out += Char('\\');
    out += code[i];
  }
  return out;
}

std::string serverBlock(ScriptTarget target, std::string_view code) {
  if (target == ScriptTarget::Jsp) return "<% " + escapeBlock(BlockKind::Jsp, code) + " %>";
  return "<!--SERVERSCRIPT " + escapeBlock(BlockKind::ServerScript, code) + " -->";
}

// An ASCII name as the tree's byte texts hold it.
std::string narrow(std::u16string_view ascii) { return std::string(ascii.begin(), ascii.end()); }
std::u16string widen(std::string_view ascii) { return std::u16string(ascii.begin(), ascii.end()); }

// Replaces each body code object by a server block of its statement. The
// object stays in the tree, hidden, so nothing else moves.
void writeBodyCodeAsServerBlocks(ScriptTarget target, HtmlDocument& tree) {
  const std::string statementAttribute = narrow(kBodyCodeStatement);
  for (HtmlNode object : tree.findElementsWithAttribute(narrow(kBodyCodeMarker))) {
    const std::string statement(object.attribute(statementAttribute).value_or(std::string_view()));
    HtmlNode block = tree.createText(serverBlock(target, statement));
    block.setKind(target == ScriptTarget::Jsp ? NodeKind::ServerBlock : NodeKind::Comment);
    object.parent().insertChild(object, block);
    object.setKind(NodeKind::Hidden);
  }
}

// Calls piece(begin, end) for pieces of some 32,000 characters of `text`,
// each ending after an ASCII character other than CR (or at the text's end):
// encoding the pieces one by one gives the bytes of the whole text (no
// surrogate pair or CR LF is cut, and a stateful encoding is back in ASCII at
// every cut), without a copy of a generated text of megabytes.
template <class Piece>
void forEachPiece(std::u16string_view text, Piece&& piece) {
  constexpr std::size_t kPieceLength = 32 * 1024;
  std::size_t begin = 0;
  while (begin < text.size()) {
    std::size_t end = std::min(text.size(), begin + kPieceLength);
    while (end < text.size() && (text[end - 1] >= 0x80 || text[end - 1] == u'\r')) ++end;
    piece(begin, end);
    begin = end;
  }
}

// The page's line ending: that of its first line, or CR LF (the generated
// code's own) when it has a single line. The tree's texts are ASCII-compatible
// in every encoding (UTF-16 is held as UTF-8), so the bytes tell.
std::u16string_view lineEndingOf(std::string_view source) {
  const std::size_t at = source.find_first_of("\r\n");
  if (at == std::string_view::npos) return u"\r\n";
  if (source[at] == '\n') return u"\n";
  return at + 1 < source.size() && source[at + 1] == '\n' ? std::u16string_view(u"\r\n") : u"\r";
}

// Appends `text` with each of its line breaks (CR LF, LF or CR) written as `ending`.
void appendWithLineEnding(std::u16string& out, std::u16string_view text, std::u16string_view ending) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'\r' || text[i] == u'\n') {
      if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
      out += ending;
    } else {
      out += text[i];
    }
  }
}

// Writes `code` escaped for a block of `kind`, its line breaks as `ending`,
// in `codec`'s encoding, a piece at a time. A CR LF is never cut: a piece ends
// after an ASCII character other than CR.
void writeBlockCode(HtmlSink& out, TextCodec& codec, BlockKind kind, std::u16string_view code,
                    std::u16string_view ending) {
  std::u16string escaped;
  std::u16string piece;
  forEachPiece(code, [&](std::size_t begin, std::size_t end) {
    escaped.clear();
    for (std::size_t i = begin; i < end; ++i) {
      if (needsBackslashBefore(kind, code, i)) escaped += u'\\';
      escaped += code[i];
    }
    piece.clear();
    appendWithLineEnding(piece, escaped, ending);
    out.write(codec.encode(piece, Unmappable::JavaEscape));
  });
}

// Passes bytes on with every CR LF written as the page's line ending instead,
// for the page's text after generation: the tags the generator rewrote carry
// CR LF like the generated code. `cr` and `lf` are the two characters in the
// page's encoding (one byte each, or two in UTF-16), `ending` the line ending.
class LineEndingSink final : public HtmlSink {
 public:
  LineEndingSink(HtmlSink& out, std::string cr, std::string lf, std::string ending)
      : out_(out), cr_(std::move(cr)), lf_(std::move(lf)), ending_(std::move(ending)) {}

  void write(std::string_view bytes) override {
    std::string joined;
    std::string_view data = bytes;
    if (!carry_.empty()) {
      joined = carry_;
      joined.append(bytes);
      data = joined;
    }
    const std::size_t unit = cr_.size();
    std::size_t run = 0;
    std::size_t i = 0;
    while (i + unit <= data.size()) {
      if (data.compare(i, unit, cr_) == 0) {
        if (i + 2 * unit > data.size()) break;  // whether LF follows is in the next bytes
        if (data.compare(i + unit, unit, lf_) == 0) {
          out_.write(data.substr(run, i - run));
          out_.write(ending_);
          i += 2 * unit;
          run = i;
          continue;
        }
      }
      i += unit;
    }
    out_.write(data.substr(run, i - run));
    carry_ = std::string(data.substr(i));
  }
  // Writes what is held back; call after the last write.
  void finish() {
    out_.write(carry_);
    carry_.clear();
  }

 private:
  HtmlSink& out_;
  std::string cr_;
  std::string lf_;
  std::string ending_;
  std::string carry_;  // a CR at the end of the last bytes, or part of a character
};

// The encoding the deployable page is written in: the page's, unless the JSP
// compiler cannot read it.
TextEncoding writtenEncoding(ScriptTarget target, TextEncoding pageEncoding) {
  if (target == ScriptTarget::Jsp && encodingInfo(pageEncoding).javaName.empty()) return TextEncoding::Utf8;
  return pageEncoding;
}

}  // namespace

bool DeployablePage::writtenInUtf8Instead() const noexcept {
  return document_ && encoding_ != document_->tree.encoding();
}

void DeployablePage::write(HtmlSink& out) const {
  if (failed(status) || !document_) return;
  const HtmlDocument& tree = document_->tree;
  TextCodec codec(encoding_);
  // A byte order mark can only stand first. The JSP compiler finds a UTF-16
  // page's directives only behind one, so such a page always gets one.
  std::string_view byteOrderMark = tree.byteOrderMark();
  if (encoding_ == TextEncoding::Utf16Le) byteOrderMark = "\xFF\xFE";
  if (encoding_ == TextEncoding::Utf16Be) byteOrderMark = "\xFE\xFF";
  if (encoding_ != tree.encoding()) byteOrderMark = {};
  out.write(byteOrderMark);

  // The directives and the generated code ahead of the page, all in the
  // page's line ending.
  const std::u16string_view ending = lineEndingOf(tree.source());
  auto text = [&](std::u16string_view piece) {
    std::u16string lines;
    appendWithLineEnding(lines, piece, ending);
    out.write(codec.encode(lines, Unmappable::JavaEscape));
  };
  if (target_ == ScriptTarget::Jsp) {
    const std::u16string charset = widen(encodingInfo(encoding_).javaName);
    text(u"<%@ page pageEncoding=\"" + charset + u"\" contentType=\"text/html; charset=" + charset + u"\" %>\r\n");
    text(u"<%@ page isELIgnored=\"true\" %>\r\n");
    const std::u16string package = importPackage_.empty() ? std::u16string(kRuntimePackage) : importPackage_;
    text(u"<%@ page import=\"" + package + u".*\" %>\r\n");
    text(u"<%!\r\n");
    writeBlockCode(out, codec, BlockKind::Jsp, declaration, ending);
    text(u"\r\n%>\r\n<%\r\n");
    writeBlockCode(out, codec, BlockKind::Jsp, script, ending);
    text(u"\r\n%>\r\n");
  } else {
    text(u"<!--SERVERSCRIPT\r\n");
    writeBlockCode(out, codec, BlockKind::ServerScript, script, ending);
    text(u"\r\n-->\r\n");
  }

  if (encoding_ == tree.encoding()) {
    if (ending == u"\r\n") {
      tree.write(out, false);
    } else {
      LineEndingSink lines(out, codec.encode(u"\r", Unmappable::CharacterReference),
                           codec.encode(u"\n", Unmappable::CharacterReference),
                           codec.encode(ending, Unmappable::CharacterReference));
      tree.write(lines, false);
      lines.finish();
    }
  } else {
    std::string page;
    StringSink sink(page);
    tree.write(sink, false);
    std::u16string decoded = TextCodec(tree.encoding()).decode(page);
    if (ending != u"\r\n") {
      std::u16string converted;
      converted.reserve(decoded.size());
      for (std::size_t i = 0; i < decoded.size(); ++i) {
        if (decoded[i] == u'\r' && i + 1 < decoded.size() && decoded[i + 1] == u'\n') {
          converted += ending;
          ++i;
        } else {
          converted += decoded[i];
        }
      }
      decoded = std::move(converted);
    }
    out.write(codec.encode(decoded, Unmappable::CharacterReference));
  }
}

std::string DeployablePage::bytes() const {
  std::string bytes;
  StringSink sink(bytes);
  write(sink);
  return bytes;
}

DeployablePage buildDeployablePage(const PageServices& page, CVXServerPageCtrl& model, ScriptTarget target,
                                   const DeployablePageOptions& options) {
  DeployablePage result;
  BStr declaration;
  BStr script;
  setErrorInfo(nullptr);
  if (target == ScriptTarget::Jsp) {
    result.status =
        model.GenerateJSP(page.treeExpert.get(), page.tagList.get(), options.pageName, &declaration, &script);
  } else {
    result.status = model.GenerateJavaScript(page.treeExpert.get(), page.tagList.get(), &script);
  }
  result.declaration = declaration.release();
  result.script = script.release();
  if (failed(result.status)) {
    // The generator says why in its error information (a page without BODY, say).
    if (ComPtr<IErrorInfo> info; getErrorInfo(&info) == S_OK) {
      BStr description;
      if (succeeded(info->GetDescription(&description))) result.errorText = description.str();
    }
    return result;
  }

  HtmlDocument& tree = page.document->tree;
  writeBodyCodeAsServerBlocks(target, tree);
  result.target_ = target;
  result.importPackage_ = options.importPackage;
  result.document_ = page.document;
  result.encoding_ = writtenEncoding(target, tree.encoding());
  return result;
}

}  // namespace vx
