#include "control/ModuleClasses.h"

#include "control/ServerPageCtrl.h"
#include "platform/ClassRegistry.h"

namespace vx {

void registerServerPageClasses() {
  // Adding a class identifier again replaces its entry, so repeated calls are harmless.
  ClassRegistry::instance().add(CLSID_VXServerPageCtrl, kServerPageProgId, &createObject<CVXServerPageCtrl>);
}

}  // namespace vx
