#include "module/ModuleClasses.h"

#include "control/ServerPageCtrl.h"
#include "links/LinkArg.h"
#include "platform/ClassRegistry.h"

namespace vx {

void registerServerPageClasses() {
  // Adding a class identifier again replaces its entry, so repeated calls are harmless.
  ClassRegistry::instance().add<CVXServerPageCtrl>(kServerPageProgId);
  ClassRegistry::instance().add<CLinkArgCollection>(kLinkArgCollectionProgId);
}

}  // namespace vx
