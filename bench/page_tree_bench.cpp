// Speed and memory of the page tree on a large page of legacy markup: parse
// plus write, beside a reference HTML5 parser's parse alone on the same bytes.
//   vxbench --benchmark_filter=PageTree
// Compare bytes_per_second of PageTreeParseAndWrite with GumboParse; the
// memory_per_input_byte counter is the document's bytes per source byte.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "host/HtmlDocument.h"

#ifdef VX_HAVE_GUMBO
#include <gumbo.h>
#endif

namespace {

// A deterministic stream of small numbers, so the page is the same every run.
class Dice {
 public:
  std::uint32_t roll(std::uint32_t sides) {
    state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<std::uint32_t>(state_ >> 33) % sides;
  }

 private:
  std::uint64_t state_ = 42;
};

const char* const kWords[] = {"order",  "customer", "total", "the",     "and",      "of",     "shipping",
                              "price",  "quantity", "name",  "address", "please",   "select", "submit",
                              "record", "account",  "date",  "invoice", "delivery", "notes"};

std::string words(Dice& dice, std::uint32_t count) {
  std::string text;
  for (std::uint32_t i = 0; i < count; ++i) {
    if (i) text += ' ';
    text += kWords[dice.roll(20)];
  }
  return text;
}

// One page as an old editor would have saved it: upper- and lower-case tags,
// every quoting form, implied end tags, scripts, comments and server blocks.
void appendPage(std::string& out, Dice& dice, int pageNumber) {
  const std::string n = std::to_string(pageNumber);
  out += "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\r\n<HTML>\r\n<HEAD>\r\n";
  out += "<TITLE>Order entry " + n + "</TITLE>\r\n";
  out += "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=iso-8859-1\">\r\n";
  out += "<SCRIPT LANGUAGE=\"JavaScript\">\r\nfunction check" + n +
         "(f) {\r\n  if (f.total.value < 0 && f.name.value == \"\") { alert('Please fill in </form>'); return false; }\r\n"
         "  return true;\r\n}\r\n</SCRIPT>\r\n";
  out += "<style type=text/css>\r\nTD.label { font-weight: bold } P > B { color: #336699 }\r\n</style>\r\n";
  out += "</HEAD>\r\n<BODY BGCOLOR=#FFFFFF TEXT=\"#000000\" onLoad='init()' LANGUAGE=JavaScript>\r\n";
  out += "<%@ page import=\"java.util.*\" %>\r\n";
  const std::uint32_t sections = 6 + dice.roll(6);
  for (std::uint32_t s = 0; s < sections; ++s) {
    out += "<!-- section " + std::to_string(s) + ": " + words(dice, 4) + " -->\r\n";
    out += "<H2>" + words(dice, 3) + "</H2>\r\n";
    out += "<P>" + words(dice, 12 + dice.roll(20)) + ", <B>" + words(dice, 2) + "</B> &amp; <A HREF='order.jsp?id=" +
           std::to_string(dice.roll(1000)) + "&amp;page=" + n + "'>" + words(dice, 2) + "</A>.\r\n";
    out += "<p>" + words(dice, 8 + dice.roll(10)) + " <i>" + words(dice, 3) + "</i>\r\n";
    out += "<FORM NAME=f" + std::to_string(s) + " ACTION=\"submit.jsp\" METHOD=post onSubmit=\"return check" + n +
           "(this)\">\r\n<TABLE BORDER=0 CELLPADDING=2 CELLSPACING=0 WIDTH=\"100%\">\r\n";
    const std::uint32_t rows = 3 + dice.roll(6);
    for (std::uint32_t r = 0; r < rows; ++r) {
      const std::string field = "field" + std::to_string(s) + "_" + std::to_string(r);
      out += "<TR><TD CLASS=label>" + words(dice, 2) + ":<TD>";
      switch (dice.roll(4)) {
        case 0:
          out += "<INPUT TYPE=text NAME=" + field + " VALUE=\"<%= vxPage." + field +
                 ".getValueAsString() %>\" SIZE=30 MAXLENGTH=60 VXSERVERSCRIPTABLE>";
          break;
        case 1:
          out += "<SELECT NAME=\"" + field + "\">\r\n<OPTION VALUE=1>" + words(dice, 1) + "\r\n<OPTION VALUE=2 SELECTED>" +
                 words(dice, 1) + "\r\n<OPTION VALUE='3'>" + words(dice, 2) + "\r\n</SELECT>";
          break;
        case 2:
          out += "<input type='checkbox' name='" + field + "' checked> " + words(dice, 2);
          break;
        default:
          out += "<TEXTAREA NAME=" + field + " ROWS=3 COLS=40>" + words(dice, 6) + "</TEXTAREA>";
          break;
      }
      out += "\r\n";
    }
    out += "<TR><TD COLSPAN=2 ALIGN=right><INPUT TYPE=submit NAME=go VALUE=\"Send\"></TABLE>\r\n</FORM>\r\n";
    out += "<UL>\r\n";
    const std::uint32_t items = 2 + dice.roll(5);
    for (std::uint32_t i = 0; i < items; ++i) out += "\t<LI>" + words(dice, 5) + "\r\n";
    out += "</UL>\r\n<% if (vxPage.total.visible) { %><BR><% } %>\r\n<HR NOSHADE SIZE=1>\r\n";
  }
  out += "</BODY>\r\n</HTML>\r\n";
}

const std::string& largePage() {
  static const std::string page = [] {
    std::string out;
    Dice dice;
    for (int i = 0; out.size() < 4u * 1024 * 1024; ++i) appendPage(out, dice, i);
    return out;
  }();
  return page;
}

void PageTreeParseAndWrite(benchmark::State& state) {
  const std::string& page = largePage();
  std::size_t memory = 0;
  for (auto _ : state) {
    vx::HtmlDocument document;
    document.load(page);
    std::string written = document.toHtml();
    benchmark::DoNotOptimize(written.data());
    memory = document.memoryUsed();
    if (written.size() != page.size()) state.SkipWithError("the written page differs from the source");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * page.size()));
  state.counters["input_bytes"] = static_cast<double>(page.size());
  state.counters["memory_per_input_byte"] = static_cast<double>(memory) / static_cast<double>(page.size());
}
BENCHMARK(PageTreeParseAndWrite)->Unit(benchmark::kMillisecond);

void PageTreeParse(benchmark::State& state) {
  const std::string& page = largePage();
  for (auto _ : state) {
    vx::HtmlDocument document;
    document.load(page);
    benchmark::DoNotOptimize(document.root().firstChild());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * page.size()));
}
BENCHMARK(PageTreeParse)->Unit(benchmark::kMillisecond);

#ifdef VX_HAVE_GUMBO
void GumboParse(benchmark::State& state) {
  const std::string& page = largePage();
  for (auto _ : state) {
    GumboOutput* output = gumbo_parse_with_options(&kGumboDefaultOptions, page.data(), page.size());
    benchmark::DoNotOptimize(output->root);
    gumbo_destroy_output(&kGumboDefaultOptions, output);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * page.size()));
}
BENCHMARK(GumboParse)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
