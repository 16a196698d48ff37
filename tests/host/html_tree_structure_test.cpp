// The shape of the tree built from tag soup: implied end tags, raw text,
// stray end tags, and no invented elements.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PageTreeTestSupport.h"
#include "host/HtmlDocument.h"

namespace vx {
namespace {

struct ShapeCase {
  const char* input;
  const char* shape;
};

TEST(HtmlTreeStructure, ImpliedEndTagsAndRawText) {
  const std::vector<ShapeCase> cases = {
      // Optional end tags are implied where HTML implies them.
      {"<select><option>a<option>b</select>", "select(option('a') option('b'))"},
      {"<SELECT><OPTGROUP><OPTION>a<OPTGROUP><OPTION>b</SELECT>c",
       "SELECT(OPTGROUP(OPTION('a')) OPTGROUP(OPTION('b'))) 'c'"},
      {"<ul><li>a<li>b</ul>", "ul(li('a') li('b'))"},
      {"<li>a<ul><li>b</ul><li>c", "li('a' ul(li('b'))) li('c')"},
      {"<p>a<p>b", "p('a') p('b')"},
      {"<P>a<DIV>b</DIV>", "P('a') DIV('b')"},
      {"<p>a<table><tr><td>b</table>c", "p('a' table(tr(td('b'))) 'c')"},
      {"<table><tr><td>a<td>b<tr><th>c</table>", "table(tr(td('a') td('b')) tr(th('c')))"},
      {"<table><thead><tr><th>h<tbody><tr><td>d<tfoot><tr><td>f</table>",
       "table(thead(tr(th('h'))) tbody(tr(td('d'))) tfoot(tr(td('f'))))"},
      {"<table><tr><td><table><tr><td>in</table>out</table>", "table(tr(td(table(tr(td('in'))) 'out')))"},
      {"<dl><dt>t<dd>d<dt>u</dl>", "dl(dt('t') dd('d') dt('u'))"},
      {"<h1>a<h2>b</h2>", "h1('a') h2('b')"},
      {"<head><title>t</title><body>b", "head(title('t')) body('b')"},
      {"<head><meta name=a><p>x", "head(meta) p('x')"},
      // End tags close the nearest open element of their name, within bounds.
      {"<div><span>x</DIV>y", "div(span('x')) 'y'"},
      {"<b><i>x</b>y</i>", "b(i('x')) 'y' #stray"},
      {"<b><div>x</b></div>", "b(div('x' #stray))"},
      {"<div><table><tr><td>x</div></table>", "div(table(tr(td('x' #stray))))"},
      {"<p>a</td>b", "p('a' #stray 'b')"},
      {"</p>x", "#stray 'x'"},
      {"<foo:bar>a</FOO:BAR>b", "foo:bar('a') 'b'"},
      {"<form><div>x</form>y", "form(div('x')) 'y'"},
      // Void and self-closing tags.
      {"<br><input name=a>x<img src=a>", "br input 'x' img"},
      {"<c:out value=\"x\"/>y<div/>z", "c:out 'y' div('z')"},
      // Raw text elements hold one text node.
      {"<textarea name=t><b>x</b></textarea>", "textarea('<b>x</b>')"},
      {"<textarea></textarea>", "textarea"},
      {"<script>if (a<b) x='</div>';</SCRIPT>d", "script('if (a<b) x='</div>';') 'd'"},
      {"<style>p>b{}</style>", "style('p>b{}')"},
      {"<title>a<b>c</title>", "title('a<b>c')"},
      // Other tokens, kept whole.
      {"<!DOCTYPE html><!--c--><%= x %><?pi?>", "#declaration #comment #server #declaration"},
      {"<%-- <% x %> --%><b>", "#server b"},
      {"<html><body>x</body></html>\n<!-- after -->", "html(body('x')) #comment"},
      {"<!--IF EXPR=\"a.visible\" --><input name=a><!--ENDIF-->", "#comment input #comment"},
      // Nothing is invented: no HTML, HEAD, BODY or TBODY that the page lacks.
      {"<p>just text", "p('just text')"},
      {"<table><tr><td>x</table>", "table(tr(td('x')))"},
      // A tag cut off by the end of input is text.
      {"<p>a<b", "p('a<b')"},
      {"x<div class=\"open", "'x<div class=\"open'"},
  };
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(c.input);
    HtmlDocument document;
    document.load(c.input);
    EXPECT_EQ(testing::treeShape(document), c.shape);
  }
}

TEST(HtmlTreeStructure, TextareaTextIsItsChildTextNode) {
  HtmlDocument document;
  document.load("<form><TEXTAREA NAME=t ROWS=3>line 1\r\nline 2</TEXTAREA></form>");
  const HtmlNode textarea = document.findElement("textarea");
  ASSERT_TRUE(textarea);
  const HtmlNode content = textarea.firstChild();
  ASSERT_TRUE(content);
  EXPECT_EQ(content.kind(), NodeKind::Text);
  EXPECT_EQ(content.text(), "line 1\r\nline 2");
  EXPECT_FALSE(content.nextSibling());
  EXPECT_EQ(textarea.parent().tagName(), "form");
}

}  // namespace
}  // namespace vx
