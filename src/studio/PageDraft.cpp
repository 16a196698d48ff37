/*
 * Holds one page and its model text in memory from `open` through edits to `save`. `open` reads
 * both files from the site folder and keeps what it read as on-disk snapshots. It also sniffs the
 * page's encoding, checks that the page parses, and accepts the model only as UTF-8. Every
 * attribute edit goes through `editElement`, which changes a fresh tree, writes it out and parses
 * the result again; `page_` and `revision_` change only when each edited attribute reads back as
 * wanted. `save` compares the snapshots with the disk to refuse conflicting writes, writes the
 * model before the page, and updates each snapshot after its file is saved.
 */
#include "studio/PageDraft.h"

#include <cctype>
#include <filesystem>
#include <memory>

#include <utf8.h>

#include "cli/CliSupport.h"
#include "host/PageBytes.h"
#include "host/TextCodec.h"

namespace vx::studio {
namespace {

// The marker attribute: `serverScriptableTags` finds the tags carrying it, and element places
// count through those tags.
constexpr std::string_view kServerScriptable = "VXSERVERSCRIPTABLE";
constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// Attribute names the studio writes: what the page tree reads back as one
// name. The marker stays as it is: the places of the tags count through it.
bool acceptableName(std::string_view name, std::string& error) {
  if (name.empty()) {
    error = "an attribute needs a name";
    return false;
  }
  for (const char c : name) {
    const auto u = static_cast<unsigned char>(c);
    // Refuses space and control bytes (u <= ' '), both quotes, '>', '/', '=', '<' and DEL, any of
    // which could end or split the name once the tree writes the tag.
    if (u <= ' ' || c == '"' || c == '\'' || c == '>' || c == '/' || c == '=' || c == '<' || u == 0x7F) {
      error = "'" + std::string(name) + "' is not an attribute name";
      return false;
    }
  }
  // Compares upper-cased bytes with the marker, so a mixed-case spelling such as
  // "VxServerScriptable" is refused as well; the unsigned char cast keeps std::toupper defined for
  // bytes above 0x7F.
  if (name.size() == kServerScriptable.size()) {
    bool same = true;
    for (std::size_t i = 0; i < name.size(); ++i) {
      same = same && std::toupper(static_cast<unsigned char>(name[i])) == kServerScriptable[i];
    }
    if (same) {
      error = "the studio leaves VXSERVERSCRIPTABLE as it is; remove the marker in a text editor";
      return false;
    }
  }
  return true;
}

// An element past the last marked tag yields an empty HtmlNode, which `editElement` reports as
// "the page has no such tag".
HtmlNode scriptableTag(const HtmlDocument& tree, std::size_t element) {
  const std::vector<HtmlNode> tags = serverScriptableTags(tree);
  return element < tags.size() ? tags[element] : HtmlNode();
}

// Ignores the index so that it has the same signature as `scriptableTag` and can be passed to
// `editElement`.
HtmlNode bodyTag(const HtmlDocument& tree, std::size_t) { return tree.findElement("BODY"); }

// Case-insensitive byte-by-byte comparison; names of different lengths differ at once.
bool sameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

// An attribute of a tag as it reads: absent (nullopt), bare (a null value)
// or with a value. The first of a name counts, as in HtmlNode::attribute.
std::optional<std::optional<std::string>> attributeOf(const HtmlNode& tag, std::string_view name) {
  for (const HtmlAttribute& attribute : tag.attributes()) {
    if (!sameName(attribute.name, name)) continue;
    if (!attribute.value) return std::optional<std::string>();
    return std::optional<std::string>(std::string(*attribute.value));
  }
  return std::nullopt;
}

}  // namespace

std::vector<HtmlNode> serverScriptableTags(const HtmlDocument& tree) {
  return tree.findElementsWithAttribute(kServerScriptable);
}

bool PageDraft::open(const SiteFolder& site, std::string_view path, std::string& error) {
  FileContent page;
  // A failed read keeps the error from `site.read`; a read that finds no file gives an empty
  // FileContent, which gets its own message.
  if (!site.read(path, page, error)) return false;
  if (!page) {
    error = "'" + std::string(path) + "' is not there";
    return false;
  }
  path_ = std::string(path);
  modelPath_ = modelPathOf(path);
  // `pageOnDisk_` is the snapshot that `pageChanged`, `changedOnDisk` and `save` compare with;
  // `page_` is the working copy that edits replace.
  pageOnDisk_ = page;
  page_ = std::move(*page);
  encoding_ = sniffEncoding(page_, std::nullopt);
  // The probe tree is only a check that the page parses in the sniffed encoding and is then
  // dropped; `parse` builds a new tree from `page_` each time.
  if (HtmlDocument probe;
      probe.load(std::make_unique<StringPageBytes>(page_), encoding_.encoding, encoding_.byteOrderMarkLength).status !=
      HtmlParseStatus::Ok) {
    error = "'" + path_ + "' cannot be read as " + std::string(encodingName(encoding_.encoding));
    return false;
  }

  std::string modelError;
  // A model that cannot be read does not fail `open`: the reason goes to `modelFault_`, and the
  // model counts as absent.
  if (!site.read(modelPath_, modelOnDisk_, modelError)) {
    modelFault_ = modelError;
    modelOnDisk_.reset();
  }
  model_.clear();
  if (modelOnDisk_) {
    // The byte order mark is cut before validation, so the reported byte counts from after it; for
    // example, a bad fifth byte after the mark reports "byte 4".
    std::string_view bytes = *modelOnDisk_;
    if (bytes.substr(0, kUtf8ByteOrderMark.size()) == kUtf8ByteOrderMark)
      bytes.remove_prefix(kUtf8ByteOrderMark.size());
    const auto bad = utf8::find_invalid(bytes.begin(), bytes.end());
    // Invalid UTF-8 leaves `model_` empty and sets `modelFault_`, which makes `modelEditable`
    // refuse edits and `changedOnDisk` skip the model file.
    if (bad != bytes.end()) {
      modelFault_ = "'" + modelPath_ + "' is not UTF-8 (byte " + std::to_string(bad - bytes.begin()) + ")";
    } else {
      model_ = cli::toUtf16(bytes);
    }
  }
  // A fresh read counts as unedited, and the revision bump tells views to show the new page.
  modelEdited_ = false;
  ++revision_;
  return true;
}

std::u16string PageDraft::fileName() const { return cli::toUtf16(std::filesystem::path(path_).filename().string()); }

HtmlDocument PageDraft::parse() const {
  HtmlDocument tree;
  tree.load(std::make_unique<StringPageBytes>(page_), encoding_.encoding, encoding_.byteOrderMarkLength);
  return tree;
}

bool PageDraft::editTag(std::size_t element, const std::vector<AttributeEdit>& edits, std::string& error) {
  return editElement(&scriptableTag, element, edits, error);
}

bool PageDraft::editBody(const std::vector<AttributeEdit>& edits, std::string& error) {
  return editElement(&bodyTag, 0, edits, error);
}

bool PageDraft::editElement(HtmlNode (*find)(const HtmlDocument&, std::size_t), std::size_t element,
                            const std::vector<AttributeEdit>& edits, std::string& error) {
  // Works on a tree of its own; `page_` stays as it was on every return before the final
  // replacement.
  HtmlDocument tree = parse();
  HtmlNode tag = find(tree, element);
  if (!tag) {
    error = "the page has no such tag";
    return false;
  }
  // Names and values are encoded into the page's encoding, and characters the encoding cannot hold
  // become character references.
  TextCodec codec(tree.textEncoding());
  // What each edited attribute must read as afterwards: absent, bare or a value.
  struct Expected {
    std::string name;
    std::optional<std::optional<std::string>> reads;
  };
  std::vector<Expected> expected;
  bool changed = false;
  for (const AttributeEdit& edit : edits) {
    // A bad name returns at once, with nothing applied to `page_`.
    if (!acceptableName(edit.name, error)) return false;
    const std::string name = codec.encode(cli::toUtf16(edit.name), Unmappable::CharacterReference);
    // `current` and `wanted` each read as absent, bare or a value; a Remove edit leaves `wanted`
    // as nullopt.
    const std::optional<std::optional<std::string>> current = attributeOf(tag, name);
    std::optional<std::optional<std::string>> wanted;
    if (edit.kind == AttributeEdit::Kind::Set) {
      wanted = std::optional<std::string>(codec.encode(cli::toUtf16(edit.value), Unmappable::CharacterReference));
    } else if (edit.kind == AttributeEdit::Kind::Bare) {
      wanted = std::optional<std::string>();
    }
    // Only a differing attribute is touched. Setting a value the tag already has leaves the tag's
    // bytes as they were.
    if (current != wanted) {
      if (!wanted) {
        tag.removeAttribute(name);
      } else if (!*wanted) {
        tag.setAttribute(name, std::nullopt);
      } else {
        tag.setAttribute(name, std::string_view(**wanted));
      }
      changed = true;
    }
    // Unchanged edits are also recorded, so the re-read checks every edited attribute.
    expected.push_back({name, std::move(wanted)});
  }
  // When nothing differs, the call succeeds without writing, and the revision stays.
  if (!changed) return true;

  std::string written;
  StringSink sink(written);
  tree.write(sink);
  // The tag is written with its values as they stand (the page tree never
  // escapes them), so a value may end the tag early; what does not read back
  // as given is refused rather than saved broken.
  HtmlDocument check;
  check.load(std::make_unique<StringPageBytes>(written), encoding_.encoding, encoding_.byteOrderMarkLength);
  const HtmlNode again = find(check, element);
  // The number of marked tags must also match. A value that ended a tag early could add or drop a
  // marked tag and shift the places of the tags after it.
  bool readsBack = again && serverScriptableTags(check).size() == serverScriptableTags(tree).size();
  for (const Expected& e : expected) {
    if (!readsBack) break;
    // The first attribute that does not read back names itself in `error`, and the loop stops at
    // the next pass.
    readsBack = attributeOf(again, e.name) == e.reads;
    if (!readsBack) error = "the tag would not keep the value of " + e.name + " as given";
  }
  if (!readsBack) {
    // Used when the tag cannot be found again or the tag count changed, since no attribute message
    // was set then.
    if (error.empty()) error = "the changed tag would not read back as written";
    error += " (a value that holds a double quote ends the attribute)";
    return false;
  }
  page_ = std::move(written);
  ++revision_;
  return true;
}

void PageDraft::setModelText(std::u16string text) {
  // Once an edit is made, `modelEdited_` stays true until `save` or `open`, even if the text later
  // returns to what was read.
  if (text == model_ && modelEdited_) return;
  if (text != model_) modelEdited_ = true;
  model_ = std::move(text);
}

std::vector<std::string> PageDraft::changedOnDisk(const SiteFolder& site) const {
  std::vector<std::string> changed;
  std::string error;
  FileContent now;
  // A read failure also counts as a change on disk. A file that is absent compares unequal to a
  // file that is present.
  if (!site.read(path_, now, error) || now != pageOnDisk_) changed.push_back(path_);
  now.reset();
  // A model with a fault is never written, so its file is not reported.
  if (modelFault_.empty() && (!site.read(modelPath_, now, error) || now != modelOnDisk_)) changed.push_back(modelPath_);
  return changed;
}

SaveOutcome PageDraft::save(const SiteFolder& site, std::string& error) {
  const bool page = pageChanged();
  const bool model = modelChanged();
  std::vector<std::string> conflicts;
  for (const std::string& file : changedOnDisk(site)) {
    // A file changed on disk is a conflict only when this save would write it. For example, if
    // only the page was edited, a model changed on disk does not stop the save.
    if ((file == path_ && page) || (file == modelPath_ && model)) conflicts.push_back(file);
  }
  if (!conflicts.empty()) {
    error.clear();
    for (const std::string& file : conflicts) error += (error.empty() ? "'" : ", '") + file + "'";
    error += conflicts.size() == 1 ? " changed on disk since the studio read it"
                                   : " changed on disk since the studio read them";
    return SaveOutcome::Conflict;
  }
  if (model) {
    // The model is written as UTF-8 with a trailing newline and no byte order mark. The snapshot
    // keeps exactly this text so that a later `changedOnDisk` matches it.
    const std::string text = cli::toUtf8(model_) + "\n";
    const SaveOutcome outcome = site.save(modelPath_, modelOnDisk_, text, error);
    // If the model saves but the page then fails, the model's state is already updated, so a retry
    // writes only the page.
    if (outcome != SaveOutcome::Saved) return outcome;
    modelOnDisk_ = text;
    modelEdited_ = false;
  }
  if (page) {
    const SaveOutcome outcome = site.save(path_, pageOnDisk_, page_, error);
    if (outcome != SaveOutcome::Saved) return outcome;
    pageOnDisk_ = page_;
  }
  return SaveOutcome::Saved;
}

}  // namespace vx::studio
