/*
 * Runs the page check over a page tree and a model text and places each finding for the studio's
 * views. Page findings get a line and column from the page's bytes, and their tag's place when the
 * offset is exactly a marked tag's source offset. Model findings get a line and column in the
 * model text, and, through the trace of records the control read, the form section and index of
 * the object they fall in. Findings come out sorted with page ones first.
 */
#include "studio/PageFindings.h"

#include <algorithm>
#include <map>

#include "check/PageCheck.h"
#include "cli/CliSupport.h"
#include "host/PageServices.h"
#include "host/TextCodec.h"
#include "studio/ModelForm.h"
#include "studio/PageDraft.h"

namespace vx::studio {
namespace {

// Line and column (characters) of a byte offset in the page's source, which
// is in `encoding`.
cli::TextLocation locateInSource(std::string_view source, TextEncoding encoding, std::size_t offset) {
  // Offsets past the end are clamped to the end of the source.
  offset = std::min(offset, source.size());
  const std::string_view before = source.substr(0, offset);
  cli::TextLocation where;
  where.line = 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
  const std::size_t newline = before.rfind('\n');
  const std::size_t lineStart = newline == std::string_view::npos ? 0 : newline + 1;
  // Only the current line's bytes are decoded, so the column counts characters rather than bytes;
  // for example, a two-byte "é" in UTF-8 counts once.
  const std::u16string column = TextCodec(encoding).decode(before.substr(lineStart));
  where.column = cli::locate(column, column.size()).column;
  return where;
}

// Maps a record keyword of the model text to the form section of the same objects; other keywords
// place no section.
std::optional<std::string> sectionOfKeyword(std::u16string_view keyword) {
  if (keyword == u"param") return std::string(kParameters);
  if (keyword == u"var") return std::string(kVariables);
  if (keyword == u"tarn") return std::string(kComponents);
  return std::nullopt;
}

}  // namespace

std::vector<StudioFinding> findPageProblems(HtmlDocument tree, std::u16string pageFileName,
                                            std::u16string_view modelText) {
  // Only exact tag start offsets are mapped, so a finding inside a tag but not at its start gets
  // no element.
  std::map<std::size_t, std::size_t> elementAt;  // source offset of a tag -> its place
  const std::vector<HtmlNode> tags = serverScriptableTags(tree);
  for (std::size_t i = 0; i < tags.size(); ++i) {
    if (const auto offset = tags[i].sourceOffset()) elementAt.emplace(*offset, i);
  }
  // The encoding is read, and the control made, before `tree` is moved into the page services.
  const TextEncoding encoding = tree.textEncoding();
  ModelTextTrace trace;
  ModelRead read;
  ComPtr<CVXServerPageCtrl> control = controlWithModel(tree.encoding(), modelText, &trace, read);
  if (!control) throw std::runtime_error("no server page control could be made");
  const PageServices page = makePageServices(std::move(tree), pageFileName);
  const PageCheckInput input{page, *control, trace, read.status, read.stopPosition, pageFileName, CheckTargets{}};
  std::vector<Finding> findings = checkPage(input);
  // Page findings go before model findings, and each group is ordered by offset, with a missing
  // offset sorting as 0. The stable sort keeps `checkPage`'s order for equal keys.
  std::stable_sort(findings.begin(), findings.end(), [](const Finding& a, const Finding& b) {
    if (a.place != b.place) return a.place == FindingPlace::Page;
    return a.offset.value_or(0) < b.offset.value_or(0);
  });

  const std::string_view source = page.document->tree.source();
  std::vector<StudioFinding> placed;
  placed.reserve(findings.size());
  for (const Finding& finding : findings) {
    StudioFinding f;
    f.inModel = finding.place == FindingPlace::Model;
    f.error = finding.severity == Severity::Error;
    f.message = cli::toUtf8(finding.message);
    f.code = cli::toUtf8(finding.code);
    if (finding.offset && !f.inModel) {
      const cli::TextLocation where = locateInSource(source, encoding, *finding.offset);
      f.line = where.line;
      f.column = where.column;
      if (const auto found = elementAt.find(*finding.offset); found != elementAt.end()) f.element = found->second;
    } else if (finding.offset) {
      const cli::TextLocation where = cli::locate(modelText, *finding.offset);
      f.line = where.line;
      f.column = where.column;
      // The record the offset falls in, counted among the records of its kind.
      const ModelTextTrace::Record* record = nullptr;
      // Takes the last record starting at or before the offset; the loop stops at the first record
      // past it, which assumes records in position order.
      for (const ModelTextTrace::Record& r : trace.records) {
        if (r.position > *finding.offset) break;
        record = &r;
      }
      if (record) {
        f.section = sectionOfKeyword(record->keyword);
        // The index counts earlier records with the same keyword, excluding this one; for example,
        // the third "var" record gets index 2.
        f.index = static_cast<std::size_t>(
            std::count_if(static_cast<const ModelTextTrace::Record*>(trace.records.data()), record,
                          [&](const ModelTextTrace::Record& r) { return r.keyword == record->keyword; }));
      }
    }
    placed.push_back(std::move(f));
  }
  return placed;
}

}  // namespace vx::studio
