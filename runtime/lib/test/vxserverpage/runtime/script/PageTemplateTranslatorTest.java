package vxserverpage.runtime.script;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertThrows;

import org.junit.jupiter.api.Test;
import vxserverpage.runtime.FakeExchange;

class PageTemplateTranslatorTest {
    /** A page of the generator's shape: the event model runs, then the HTML. */
    private static String page(String html) {
        return "<!--SERVERSCRIPT\r\nvar vxPage; var said = 'a --\\> b';\r\n"
                + "function vxPage___CreateObjectModel() {}\r\nfunction vxPage___InitializeVariables() {}\r\n"
                + "function vxPage___SaveVariables() {}\r\n"
                + "vxPage = vxGetServerPage(document.name);\r\nvxPage.RunServerEventModel();\r\n-->\r\n" + html;
    }

    private static String render(String html) throws Exception {
        return ScriptPages.run(ScriptPages.compile("t.zhtml", page(html)), new FakeExchange(new FakeExchange.Session())).html();
    }

    @Test
    void directivesAreRunAndOtherCommentsSentAsTheyStand() throws Exception {
        assertEquals("\r\n<p>a --&gt; b</p>", render("<p><!--EVALUATE EXPR=\"said\" --></p>"));
        assertEquals("\r\n[yes]", render("[<!--IF EXPR=\"said.length > 0\" -->yes<!--IF EXPR='false' -->no<!--ENDIF--><!--ENDIF-->]"));
        // HTML comments, including ones that start with an upper-case word, are the page's own.
        assertEquals("\r\n<!-- note --><!--TODO: later--><!--[if IE]>x<![endif]-->",
                render("<!-- note --><!--TODO: later--><!--[if IE]>x<![endif]-->"));
    }

    @Test
    void wrongDirectivesNameThePageLineAndColumn() {
        // Each row: the HTML after the script (which ends on line 8), the place and the reason.
        String[][] rows = {
            {"<p>\r\n  <!--ELSE-->", "line 10, column 3", "unknown directive <!--ELSE>; the directives are SERVERSCRIPT, IF, ENDIF and EVALUATE"},
            {"<!--INCLUDE EXPR=\"x\" -->", "line 9, column 1", "unknown directive <!--INCLUDE>; the directives are SERVERSCRIPT, IF, ENDIF and EVALUATE"},
            {"x<!--ENDIF-->", "line 9, column 2", "<!--ENDIF--> without its <!--IF"},
            {"<!--IF EXPR=\"a\" -->\r\n<!--IF EXPR=\"b\" --><!--ENDIF-->", "line 9, column 1", "<!--IF without its <!--ENDIF-->"},
            {"<!--IF visible -->x<!--ENDIF-->", "line 9, column 1", "<!--IF needs EXPR=\"expression\""},
            {"<!--EVALUATE EXPR=\"a -->", "line 9, column 1", "the EXPR of <!--EVALUATE has no closing \""},
            {"<!--EVALUATE EXPR=\"\" -->", "line 9, column 1", "the EXPR of <!--EVALUATE is empty"},
            {"<!--SERVERSCRIPT x = 1;", "line 9, column 1", "the directive <!--SERVERSCRIPT has no end (-->)"},
        };
        for (String[] row : rows) {
            PageTemplateException error = assertThrows(PageTemplateException.class,
                    () -> ScriptPages.compile("t.zhtml", page(row[0])), row[0]);
            assertEquals(row[1], error.place(), row[0]);
            assertEquals(row[2], error.reason(), row[0]);
            assertEquals("t.zhtml", error.pageName());
        }
    }
}
