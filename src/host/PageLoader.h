#pragma once
// Parsing a page in the encoding that sniffing found for it, and reading it
// again when the page names another encoding where the sniffing did not look:
// while the encoding is only assumed (valid UTF-8, or a guess), the first
// META that names an encoding (charset, or http-equiv Content-Type with a
// content naming one) decides, as browsers change the encoding when their
// tokenizer meets it (behind a long comment, say, after the first 1,024 bytes).
#include <memory>

#include "host/EncodingSniffer.h"
#include "host/HtmlDocument.h"
#include "host/PageBytes.h"

namespace vx {

// Loads `page` into `tree` in `encoding` (HtmlDocument::load). When the page
// names another encoding as above, it is parsed again in that one and
// `encoding` becomes it, with the META as its source; when it names the one
// assumed, only the source becomes the META.
HtmlParseResult loadSniffedPage(HtmlDocument& tree, std::unique_ptr<const PageBytes> page, SniffedEncoding& encoding);

// The encoding that the first META of the tree that names one names, read as
// a page that declares it is read (encodingToReadDeclared); nullopt when none does.
std::optional<TextEncoding> metaEncodingInTree(const HtmlDocument& tree);

}  // namespace vx
