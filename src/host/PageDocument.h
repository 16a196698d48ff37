#pragma once

// What the page services of one page share: the page tree and the host's
// settings for the page. Every service object and every node or element
// wrapper that refers to the tree holds it by shared pointer, so the tree
// lives as long as anything handed out still refers to it.

#include <cstdint>
#include <memory>
#include <string>

#include "host/HtmlDocument.h"

namespace vx {

struct PageDocument {
  HtmlDocument tree;
  std::u16string pageFileName;    // as the host was given it
  std::int32_t sessionFlag = 1;   // the host's setting: nonzero makes the page use the session
};

}  // namespace vx
