#pragma once
// One page open in the studio: the page and its object model text as they
// were read from the site folder, and as the author has changed them since.
// Changes live here until they are saved; the page is changed only through
// the page tree (an edit rewrites the tags it touches and nothing else), the
// model only as a whole text that the server page control wrote.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/EncodingSniffer.h"
#include "host/HtmlDocument.h"
#include "studio/SiteFolder.h"

namespace vx::studio {

// A change to one attribute of a tag: a value, a bare attribute, or none.
struct AttributeEdit {
  enum class Kind { Set, Bare, Remove };
  std::string name;  // UTF-8
  Kind kind = Kind::Set;
  std::string value;  // UTF-8; Set only
};

class PageDraft {
 public:
  // Reads the page at `path` (relative to the site) and the model beside it.
  // False with `error` set when the page cannot be read.
  bool open(const SiteFolder& site, std::string_view path, std::string& error);

  const std::string& path() const noexcept { return path_; }
  const std::string& modelPath() const noexcept { return modelPath_; }
  const SniffedEncoding& encoding() const noexcept { return encoding_; }
  // The page's file name, which the JSP page is named after.
  std::u16string fileName() const;

  // The page as it stands now, in its encoding (byte order mark included).
  const std::string& pageBytes() const noexcept { return page_; }
  // Parses the page as it stands now; a tree of its own for each caller,
  // since generation changes the tree it runs over.
  HtmlDocument parse() const;
  // Counts the changes to the page, so that views of it can tell when to
  // show it again.
  std::uint64_t pageRevision() const noexcept { return revision_; }

  // The object model text as it stands now.
  const std::u16string& modelText() const noexcept { return model_; }
  // Why the model file cannot be edited here (it is not UTF-8); empty when
  // it can. The model is then shown and used as read, never written.
  const std::string& modelFault() const noexcept { return modelFault_; }

  bool pageChanged() const noexcept { return page_ != pageOnDisk_.value_or(std::string()); }
  bool modelChanged() const noexcept { return modelEdited_; }

  // Applies `edits` to the tag of the element `element` (its place among
  // the page's server-scriptable tags, in document order): only the
  // attributes whose value changes are touched, so a tag none of them changes
  // stays as it was. False with `error` set, and the page unchanged, when
  // there is no such tag or a value would not read back from the tag as
  // given.
  bool editTag(std::size_t element, const std::vector<AttributeEdit>& edits, std::string& error);
  // The same for the page's BODY tag.
  bool editBody(const std::vector<AttributeEdit>& edits, std::string& error);

  // Replaces the model by `text` (what the control wrote for the author's model).
  void setModelText(std::u16string text);

  // The files of the draft that changed on disk since they were read.
  std::vector<std::string> changedOnDisk(const SiteFolder& site) const;

  // Writes the changed files: the model first, then the page, each whole or
  // not at all, and none while either changed on disk since it was read
  // (Conflict; `error` names the files).
  SaveOutcome save(const SiteFolder& site, std::string& error);

 private:
  bool editElement(HtmlNode (*find)(const HtmlDocument&, std::size_t), std::size_t element,
                   const std::vector<AttributeEdit>& edits, std::string& error);

  std::string path_;
  std::string modelPath_;
  SniffedEncoding encoding_;
  FileContent pageOnDisk_;
  FileContent modelOnDisk_;
  std::string page_;
  std::u16string model_;
  std::string modelFault_;
  bool modelEdited_ = false;
  std::uint64_t revision_ = 0;
};

// The page's server-scriptable tags, in document order: what element places
// count through.
std::vector<HtmlNode> serverScriptableTags(const HtmlDocument& tree);

}  // namespace vx::studio
