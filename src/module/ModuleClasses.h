#pragma once
// The creatable classes of the server page module.

namespace vx {

// Makes the module's creatable classes, the server page control and the link
// argument collection, creatable through the class registry by their class
// identifiers and ProgIDs. Calling it again changes nothing.
void registerServerPageClasses();

}  // namespace vx
