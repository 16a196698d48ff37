#pragma once

// What the page services of one page share: the page tree, the conversion of
// its texts and the host's settings for the page. Every service object and
// every node or element wrapper that refers to the tree holds it by shared
// pointer, so the tree lives as long as anything handed out still refers to it.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "host/HtmlDocument.h"
#include "host/TextCodec.h"

namespace vx {

struct PageDocument {
  HtmlDocument tree;
  std::u16string pageFileName;   // as the host was given it
  std::int32_t sessionFlag = 1;  // the host's setting: nonzero makes the page use the session

  // The services' UTF-16 texts and the tree's bytes (in the tree's text
  // encoding) cross here. Bytes that are not valid read as U+FFFD; a
  // character the page's encoding cannot hold is written as a numeric
  // character reference.
  std::u16string decode(std::string_view bytes) { return codec().decode(bytes); }
  std::string encode(std::u16string_view text) { return codec().encode(text, Unmappable::CharacterReference); }

 private:
  TextCodec& codec() {
    if (!codec_ || codec_->encoding() != tree.textEncoding()) codec_ = std::make_unique<TextCodec>(tree.textEncoding());
    return *codec_;
  }

  std::unique_ptr<TextCodec> codec_;
};

}  // namespace vx
