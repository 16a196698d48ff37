#pragma once
// Object models shared by the benchmarks.
#include <cstdint>
#include <cstdlib>

#include "control/ServerPageCtrl.h"

namespace vx {

// A control holding N objects: a third each of parameters, variables and component objects.
inline ComPtr<CVXServerPageCtrl> controlWithModel(std::int64_t objects) {
  ComPtr<CVXServerPageCtrl> control = make<CVXServerPageCtrl>();
  for (std::int64_t i = 0; i < objects; ++i) {
    HRESULT hr = S_OK;
    switch (i % 3) {
      case 0: hr = control->AddParameter({}, u"default"); break;
      case 1: hr = control->AddVariable2({}, u"5", u"session", u"slot", u"Read/ Write", u"int"); break;
      case 2:
        hr = control->AddTarnObject({}, u"Bank/Account", u"srv1", {}, u"page", {}, u"Constant", u"guest",
                                    u"Session Variable", u"pwdVar", {});
        break;
    }
    if (hr != S_OK) std::abort();
  }
  return control;
}

}  // namespace vx
