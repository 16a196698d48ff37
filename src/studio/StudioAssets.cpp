/*
 * Finds an embedded studio file by exact name with a binary search, which relies on studioAssets()
 * being sorted by name; a name that is absent gives null.
 */
#include "studio/StudioAssets.h"

#include <algorithm>

namespace vx::studio {

const EmbeddedFile* findStudioAsset(std::string_view name) noexcept {
  const std::vector<EmbeddedFile>& files = studioAssets();
  const auto found = std::lower_bound(files.begin(), files.end(), name,
                                      [](const EmbeddedFile& file, std::string_view n) { return file.name < n; });
  return found != files.end() && found->name == name ? &*found : nullptr;
}

}  // namespace vx::studio
