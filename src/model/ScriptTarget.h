#pragma once
// The two script targets a page is generated for.

namespace vx {

enum class ScriptTarget { Jsp, JavaScript };

}  // namespace vx
