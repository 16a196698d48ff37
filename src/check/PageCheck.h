#pragma once
// The page check: what will go wrong with a page and its object model before
// any server compiles the generated code. Each finding has a short stable
// code (documented in the README with an example), a severity, a message and
// the place it is about: a tag of the page or a record of the model text.
//
// Errors are what makes generation fail or the generated code not compile (a
// name Java cannot take, a name declared twice, a binding to nothing);
// warnings are what generation silently drops, changes or takes as it stands
// although it is likely a slip (a control without name, a code read as a
// default, link arguments that do not read or name nothing, a value that
// breaks out of its string literal). So a page without errors is a page the
// compilers take.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hostapi/HostInterfaces.h"
#include "model/ModelTextReader.h"

namespace vx {

class CVXServerPageCtrl;

enum class Severity { Error, Warning };

// Which text a finding's offset is in.
enum class FindingPlace {
  Page,   // a byte offset in the page source, as the nodes answer it (IHTMLSourcePosition)
  Model,  // a UTF-16 offset in the object model text
};

struct Finding {
  Severity severity;
  std::u16string_view code;
  FindingPlace place;
  std::optional<std::size_t> offset;  // none: the file as a whole
  std::u16string message;
};

struct CheckTargets {
  bool jsp = true;
  bool javaScript = true;
};

// The editor's page services the check reads: any editor's page tree will do.
// A finding on a tag names the offset that the tag's node answers through
// IHTMLSourcePosition, and none when the node does not offer it.
struct CheckedPage {
  ComPtr<IHTMLTreeExpert> treeExpert;
  ComPtr<ITagList> tagList;

  CheckedPage(ComPtr<IHTMLTreeExpert> treeExpert, ComPtr<ITagList> tagList)
      : treeExpert(std::move(treeExpert)), tagList(std::move(tagList)) {}
  // From any record that holds the two services under these names (the page
  // tree's PageServices, for one).
  template <class Services>
  CheckedPage(const Services& services) : CheckedPage(services.treeExpert, services.tagList) {}  // NOLINT
};

struct PageCheckInput {
  CheckedPage page;
  // The control with the page's object model read into it (with `modelTrace`
  // set as its read trace), or an empty model.
  const CVXServerPageCtrl& control;
  const ModelTextTrace& modelTrace;
  // Status and stop position of reading the model text (S_OK when it read).
  HRESULT modelStatus = S_OK;
  std::size_t modelStopPosition = 0;
  // The JSP page name: the page's file name.
  std::u16string_view pageName;
  CheckTargets targets;
};

// Every finding on the page and its model, in the order of the checks (the
// caller sorts them by place). The page tree is not changed.
std::vector<Finding> checkPage(const PageCheckInput& input);

// The codes, for the README and tests: each with its severity.
struct FindingCode {
  std::u16string_view code;
  Severity severity;
};
std::vector<FindingCode> findingCodes();

}  // namespace vx
