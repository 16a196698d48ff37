package vxserverpage.runtime.script;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertInstanceOf;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import org.junit.jupiter.api.Test;
import vxserverpage.runtime.AuthorCodeException;
import vxserverpage.runtime.FakeExchange;
import vxserverpage.runtime.ServerEventModel;

/**
 * The server JavaScript front end over the event model, on a page as the generator writes it
 * (test/data/cart.zhtml, built from cart.html and cart.vxmodel beside it).
 */
class ScriptServerPageTest {
    private static final String ACTION = ServerEventModel.ACTION_PARAMETER;

    private final FakeExchange.Session session = new FakeExchange.Session();

    static String cartPage() throws IOException {
        return Files.readString(Path.of(System.getProperty("vx.testData"), "cart.zhtml"), StandardCharsets.UTF_8);
    }

    private static CompiledScriptPage cart() throws Exception {
        return ScriptPages.compile("cart.zhtml", cartPage());
    }

    /** The cart page with one piece of its text replaced, to make a fault of the author's. */
    private static CompiledScriptPage cartWith(String text, String replacement) throws Exception {
        String page = cartPage();
        assertTrue(page.contains(text), text);
        return ScriptPages.compile("cart.zhtml", page.replace(text, replacement));
    }

    private ScriptPages.Answer visit(CompiledScriptPage page) {
        ScriptPages.Answer answer = ScriptPages.run(page, new FakeExchange(session));
        assertEquals(CompiledScriptPage.Outcome.RENDERED, answer.outcome(), answer.exchange().log.toString());
        return answer;
    }

    private ScriptPages.Answer post(CompiledScriptPage page, String state, String... parameters) {
        return ScriptPages.run(page, ScriptPages.postBack(session, state, parameters));
    }

    @Test
    void firstVisitShowsInitialBoundAndComponentValues() throws Exception {
        String html = visit(cart()).html();
        assertTrue(html.contains("<INPUT NAME=\"quantityBox\" VALUE=\"1\" "), html); // FirstTime set the number 1
        assertTrue(html.contains("<OPTION VALUE=\"M\" SELECTED>M"), html);
        assertTrue(html.contains("<INPUT TYPE=\"checkbox\" NAME=\"giftBox\" VXBINDCOMPONENT=\"<Page Variable>\" "
                + "VXBINDATTRIBUTE=\"gift\"  VALUE=\"T\" >"), html);
        assertTrue(html.contains(">Hello</SPAN>"), html);
        assertTrue(html.contains("NAME=\"owner\" VXBINDCOMPONENT=\"acct\" VXBINDATTRIBUTE=\"Owner\"  VALUE=\"clerk\""),
                "the component, resolved with its credentials, shows through its binding: " + html);
        assertTrue(html.contains("<A HREF=\"catalog.jsp?qty=1&amp;total=2&amp;size=M&amp;owner=clerk\" NAME=\"back\">"), html);
        assertTrue(html.contains("Leave it &#34;at the door&#34;</TEXTAREA>"), html);
        assertFalse(html.contains("s3cret"), "a CLIENT_NONE value never reaches the browser");
        assertFalse(html.contains("<!--"), "no directive is sent as it stands");
    }

    @Test
    void postBackValidatesBindsFiresTheEventsAndKeepsNumbersNumbers() throws Exception {
        CompiledScriptPage page = cart();
        String state = visit(page).state();
        ScriptPages.Answer answer = post(page, state, "quantityBox", "3", "nameBox", "Ann", "giftBox", "T",
                "size", "S", ACTION, "recalc");
        String html = answer.html();
        assertEquals(CompiledScriptPage.Outcome.RENDERED, answer.outcome(), answer.exchange().log.toString());
        assertTrue(html.contains("VALUE=\"4\""), "bound from the post (3), then ServerAction added one: " + html);
        assertTrue(html.contains(">Hello Ann</SPAN>"), "ItemChanged ran: " + html);
        assertTrue(html.contains("VALUE=\"T\" CHECKED>"), html);
        assertTrue(html.contains("<OPTION VALUE=\"S\" SELECTED>S"), html);
        assertEquals(1, session.values.get("visits"), "BeforeBinding counted the visit as a number");
        assertInstanceOf(java.util.Date.class, session.values.get("placedAt"), "AfterAction's Java object is kept as it is");

        ScriptPages.Answer again = post(page, answer.state(), "quantityBox", "4", "nameBox", "Ann", "giftBox", "T",
                "size", "S", ACTION, "recalc");
        assertTrue(again.html().contains("VALUE=\"5\""), again.html());
        assertEquals(2, session.values.get("visits"));
    }

    @Test
    void refusedValueIsReportedKeptAndNoActionRuns() throws Exception {
        CompiledScriptPage page = cart();
        String html = post(page, visit(page).state(), "quantityBox", "12345", ACTION, "recalc").html();
        assertTrue(html.contains("quantityBox: Validation failed"), html);
        assertTrue(html.contains("NAME=\"quantityBox\" VALUE=\"12345\""), html);
        assertTrue(html.indexOf("Validation failed") < html.indexOf("<FORM"), "the page lists its errors at the top");
    }

    @Test
    void evaluateEscapesMarkupInTextAndAttributes() throws Exception {
        CompiledScriptPage page = cart();
        String markup = "\"><script>x()</script>'&";
        String html = post(page, visit(page).state(), "nameBox", markup, ACTION, "recalc").html();
        String escaped = "&#34;&gt;&lt;script&gt;x()&lt;/script&gt;&#39;&amp;";
        assertTrue(html.contains("NAME=\"nameBox\"  VALUE=\"" + escaped + "\""), html);
        assertTrue(html.contains(">Hello " + escaped + "</SPAN>"), html);
        assertFalse(html.contains("<script>x()</script>"), html); // the prologue's client script quotes it escaped

    }

    @Test
    void redirectsCarryTheirArgumentsAndDropWhatThePageHadWritten() throws Exception {
        CompiledScriptPage page = cart();
        String state = visit(page).state();
        ScriptPages.Answer leave = post(page, state, ACTION, "leave");
        assertEquals(CompiledScriptPage.Outcome.ANSWERED, leave.outcome());
        assertEquals("next.jsp?qty=1&who=a%26b%20c", leave.exchange().redirectedTo);
        assertEquals("", leave.html());

        ScriptPages.Answer save = post(page, state, ACTION, "save");
        assertEquals("confirm.jsp", save.exchange().redirectedTo, "a button without ServerAction goes to the destination");

        // A script's redirect off the site is refused as a JSP page's is: the page renders and says so.
        CompiledScriptPage offSite = cartWith("vxPage.Redirect(\"next.jsp\"", "vxPage.Redirect(\"//elsewhere.example/\"");
        ScriptPages.Answer refused = post(offSite, visit(offSite).state(), ACTION, "leave");
        assertEquals(CompiledScriptPage.Outcome.RENDERED, refused.outcome());
        assertEquals(null, refused.exchange().redirectedTo);
        assertTrue(refused.html().contains("Redirect refused"), refused.html());
    }

    @Test
    void forgedPostsChangeNothingTheBrowserMayNotWriteAndTamperedStateIsRefused() throws Exception {
        CompiledScriptPage page = cart();
        String state = visit(page).state();
        String html = post(page, state, "greeting", "forged", "secret", "forged", ACTION, "recalc").html();
        assertTrue(html.contains(">Hello</SPAN>"), html);
        assertFalse(html.contains("forged"), html);

        String tampered = state.substring(0, state.length() - 2) + (state.endsWith("A") ? "BB" : "AA");
        ScriptPages.Answer refused = post(page, tampered, ACTION, "recalc");
        assertEquals(CompiledScriptPage.Outcome.ANSWERED, refused.outcome());
        assertEquals(400, refused.exchange().status);
    }

    @Test
    void callOfAMissingFunctionReachesServerErrorWithTheControlAndTheLine() throws Exception {
        CompiledScriptPage unhandled = cartWith("return sNewValue.length() < 5;", "return lengthOk(sNewValue);");
        ScriptPages.Answer answer = post(unhandled, visit(unhandled).state(), "quantityBox", "3", ACTION, "recalc");
        assertEquals(CompiledScriptPage.Outcome.ANSWERED, answer.outcome());
        assertEquals(500, answer.exchange().status);
        assertTrue(answer.exchange().sentPage.contains("<b>cart.zhtml</b>"), answer.exchange().sentPage);
        assertTrue(answer.exchange().sentPage.contains("an error occurred in control quantityBox Validate, line 1."),
                answer.exchange().sentPage);
        assertFalse(answer.exchange().sentPage.contains("lengthOk"), "no message without the page's trace");

        CompiledScriptPage handled = ScriptPages.compile("cart.zhtml", cartPage()
                .replace("return sNewValue.length() < 5;", "return lengthOk(sNewValue);")
                .replace("return handleErrors;", "return true;"));
        String html = post(handled, visit(handled).state(), "quantityBox", "3", ACTION, "recalc").html();
        assertTrue(html.contains("handled: ReferenceError: control quantityBox Validate, line 1: "), html);
        assertTrue(html.contains("quantityBox: Validation failed"), "a handled Validate counts as refusing: " + html);
    }

    @Test
    void syntaxErrorInAnEventScriptNamesTheControlAndTheLine() {
        PageTemplateException error = assertThrows(PageTemplateException.class,
                () -> cartWith("vxPage.quantity = vxPage.quantity + 1;", "vxPage.quantity = (vxPage.quantity + 1;"));
        assertEquals("control recalc ServerAction, line 1 (line 128 of the page)", error.place());
        assertTrue(error.reason().startsWith("syntax error: "), error.reason());
    }

    @Test
    void failingExpressionWhileRenderingNamesThePageLine() throws Exception {
        CompiledScriptPage page = cartWith("EXPR=\"notes.value\"", "EXPR=\"notes.noSuch()\"");
        AuthorCodeException error = assertThrows(AuthorCodeException.class,
                () -> ScriptPages.run(page, new FakeExchange(session)));
        assertEquals("cart.zhtml", error.handler());
        assertEquals(150, error.line());
        assertEquals("TypeError", error.kind());
    }

    @Test
    void pageWithoutEventModelCallIsAnErrorNotASilentPage() throws Exception {
        CompiledScriptPage page = cartWith("vxPage.RunServerEventModel();", "");
        AuthorCodeException error = assertThrows(AuthorCodeException.class, () -> ScriptPages.run(page, new FakeExchange(session)));
        assertTrue(error.getMessage().contains("not running"), error.getMessage());
    }
}
