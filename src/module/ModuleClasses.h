#pragma once
// The creatable classes of the server page module.

namespace vx {

// Makes the server page control creatable through the class registry by its
// class identifier and its ProgID. Calling it again changes nothing.
void registerServerPageClasses();

}  // namespace vx
