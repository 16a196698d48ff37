// Fuzzes the object model text and the page's name registry behind it. The
// input is read as UTF-16 (little-endian pairs of bytes). Whatever a control
// reads, it must write a text that reads back without fault and writes the
// same again; every object it lists must have its name registered; reading an
// empty text must free every name; unnamed objects added afterwards must get
// names of their own.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "control/ServerPageCtrl.h"

namespace {

using vx::BStr;
using vx::CServerPageObjectsCollection;
using vx::CVXServerPageCtrl;

std::vector<std::u16string> listedNames(const CVXServerPageCtrl& control) {
  std::vector<std::u16string> names;
  for (const CServerPageObjectsCollection* collection :
       {static_cast<const CServerPageObjectsCollection*>(&control.pageParameters()),
        static_cast<const CServerPageObjectsCollection*>(&control.pageVariables()),
        static_cast<const CServerPageObjectsCollection*>(&control.componentObjects())}) {
    for (std::size_t i = 0; i < collection->size(); ++i) names.push_back(collection->at(i).name());
  }
  return names;
}

void requireAllRegistered(CVXServerPageCtrl& control) {
  for (const std::u16string& name : listedNames(control)) {
    if (control.IsUniqueName(BStr(name)) != vx::E_FAIL) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::u16string text(size / 2, u'\0');
  for (std::size_t i = 0; i < text.size(); ++i) {
    text[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
  }

  vx::ComPtr<CVXServerPageCtrl> control = vx::make<CVXServerPageCtrl>();
  control->Read(BStr(text));  // any status: what was read before a fault stays
  requireAllRegistered(*control);

  BStr written;
  if (control->Write(&written) != vx::S_OK) std::abort();
  requireAllRegistered(*control);

  vx::ComPtr<CVXServerPageCtrl> again = vx::make<CVXServerPageCtrl>();
  if (again->Read(written) != vx::S_OK) std::abort();
  BStr rewritten;
  if (again->Write(&rewritten) != vx::S_OK) std::abort();
  if (rewritten.view() != written.view()) std::abort();

  // Reading an empty text clears the model and frees every name.
  const std::vector<std::u16string> names = listedNames(*again);
  if (again->Read(BStr(u"")) != vx::S_OK) std::abort();
  for (const std::u16string& name : names) {
    if (again->IsUniqueName(BStr(name)) != vx::S_OK) std::abort();
  }

  // Unnamed objects added to the first model get names no object has.
  for (int i = 0; i < 3; ++i) {
    if (control->AddVariable({}, u"0", u"page", {}, u"NONE") != vx::S_OK) std::abort();
    if (control->AddParameter({}, u"x") != vx::S_OK) std::abort();
  }
  requireAllRegistered(*control);
  const std::vector<std::u16string> all = listedNames(*control);
  const std::u16string& lastVariable = control->pageVariables().at(control->pageVariables().size() - 1).name();
  if (std::count(all.begin(), all.end(), lastVariable) != 1) std::abort();
  return 0;
}
