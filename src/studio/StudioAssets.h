#pragma once
// The studio's front end (the files of src/studio/web), built into the
// binary so that vxsp serves it without reading or fetching anything.
#include <string_view>
#include <vector>

namespace vx::studio {

struct EmbeddedFile {
  std::string_view name;  // the file's name in web/
  std::string_view bytes;
};

// Every file of web/, sorted by name (made at build time by cmake/EmbedFiles.cmake).
const std::vector<EmbeddedFile>& studioAssets();

// The file of that name; null when there is none.
const EmbeddedFile* findStudioAsset(std::string_view name) noexcept;

}  // namespace vx::studio
