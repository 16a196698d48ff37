package vxserverpage.runtime.script;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.nio.charset.StandardCharsets;
import java.util.List;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.Test;
import vxserverpage.runtime.ClassComponentResolver;
import vxserverpage.runtime.ElExpressionEvaluator;
import vxserverpage.runtime.FakeExchange;
import vxserverpage.runtime.GridDatabase;
import vxserverpage.runtime.PageStateSigner;
import vxserverpage.runtime.RuntimeSettings;
import vxserverpage.runtime.ServerEventModel;

/**
 * A Tabula object on a server JavaScript page: a press of one of its buttons is the grid's own
 * action (the page stays, the grid moves or saves), and its events are the page's functions
 * named after it.
 */
class ScriptGridTest {
    /** A page with a destination, so that a press the page took for a plain submit would redirect. */
    private static final String PAGE = """
            <!--SERVERSCRIPT
            \tvar vxPage;
            \tvar events;
            \tvar orderLines;
            function vxPage___CreateObjectModel() {
            \tthis.destination = "confirm.jsp";
            \tthis.showErrorsOnPage = true;
            \tthis.variables.events = new VXPageVariableClass("events", LIFETIME_SESSION, CLIENT_NONE, "", "events");
            \tthis.controls.orderLines = orderLines___Create("orderLines");
            }
            function vxPage___InitializeVariables() {
            \tevents = this.variables.events.Initialize(this);
            \torderLines = this.controls.orderLines.Initialize(this);
            }
            function vxPage___SaveVariables() {
            \tthis.variables.events.Save(this,events);
            }
            function orderLines___Create(name) {
            return new VXWebTabulaClass(this, name, true, null, new VXTabulaSourceClass("ORDER_LINES"), null, 2);
            }
            function orderLines_AfterRetrieve(numRows) {
            events = events + this.getName() + ' AfterRetrieve ' + numRows + ';';
            }
            function orderLines_AfterUpdate() {
            events = events + 'AfterUpdate;';
            }
            function orderLines_OnDBError(sqlDBCode, sqlErrText, sqlSyntax, buffer, row) {
            events = events + 'OnDBError ' + buffer + ' ' + sqlErrText.startsWith('Check constraint') + ';'; return false;
            }
            vxPage = vxGetServerPage(document.name);
            vxPage.RunServerEventModel();
            -->
            <HTML>
            <BODY VXDESTINATION="confirm.jsp"><!--SERVERSCRIPT vxPage.GenerateBodyPrologue(); -->
            <FORM NAME="order" METHOD="POST"></FORM>
            <OBJECT NAME="orderLines"></OBJECT>
            <!--SERVERSCRIPT vxPage.GenerateBodyEpilogue(); --><P ID="events"><!--EVALUATE EXPR="events" --></P></BODY>
            </HTML><!--SERVERSCRIPT vxPage.EndOfPage(); -->
            """;

    private final GridDatabase database = new GridDatabase();
    private final RuntimeSettings settings = new RuntimeSettings(
            new PageStateSigner("a test key of thirty-two bytes or more".getBytes(StandardCharsets.UTF_8)),
            new ClassComponentResolver(), new ElExpressionEvaluator(), name -> database.dataSource);
    private final FakeExchange.Session session = new FakeExchange.Session();

    ScriptGridTest() throws Exception {
    }

    @AfterEach
    void closeDatabase() throws Exception {
        database.close();
    }

    private ScriptPages.Answer request(CompiledScriptPage page, FakeExchange exchange) {
        ScriptPages.Answer answer = ScriptPages.run(page, exchange, settings);
        assertEquals(CompiledScriptPage.Outcome.RENDERED, answer.outcome(),
                "redirected to " + answer.exchange().redirectedTo + "; log " + answer.exchange().log);
        return answer;
    }

    /** A press of the grid's button with that command, posting the fields (name, value ...) along. */
    private ScriptPages.Answer press(CompiledScriptPage page, ScriptPages.Answer shown, String command, String... fields) {
        FakeExchange exchange = ScriptPages.postBack(session, shown.state(), fields)
                .with("orderLines.command", command).with(ServerEventModel.ACTION_PARAMETER, "orderLines");
        Matcher ids = Pattern.compile("name=\"orderLines\\.shown\" value=\"([^\"]*)\"").matcher(shown.html());
        if (ids.find()) exchange.with("orderLines.shown", ids.group(1));
        return request(page, exchange);
    }

    /** The name of the field of the row shown with that key, in that column (1 product, 2 quantity, 3 note). */
    private static String cell(ScriptPages.Answer shown, int key, int column) {
        Matcher row = Pattern.compile("<tr><td>" + key + "</td><td><input type=\"text\" name=\"orderLines\\.r(\\d+)\\.c1\"")
                .matcher(shown.html());
        assertTrue(row.find(), "no row " + key + " in\n" + shown.html());
        return "orderLines.r" + row.group(1) + ".c" + column;
    }

    private static List<String> keysShown(String html) {
        return Pattern.compile("<tr><td>(\\d+)</td>").matcher(html).results().map(m -> m.group(1)).toList();
    }

    @Test
    void pressesMoveTheGridAndSaveItsChangesOnThePage() throws Exception {
        CompiledScriptPage page = ScriptPages.compile("grid.zhtml", PAGE);
        ScriptPages.Answer first = request(page, new FakeExchange(session));
        assertEquals(List.of("1", "2"), keysShown(first.html()), first.html());

        ScriptPages.Answer next = press(page, first, "next");
        assertEquals(List.of("3", "4"), keysShown(next.html()), next.html());
        assertTrue(next.html().contains("Page 2"), next.html());

        ScriptPages.Answer saved = press(page, next, "save", cell(next, 4, 3), "ask at the door");
        assertEquals(List.of("3", "4"), keysShown(saved.html()), saved.html());
        assertEquals(List.of(List.of("4", "Tape", "10", "ask at the door")),
                database.rows("SELECT * FROM ORDER_LINES WHERE LINE_ID = 4"));
        // What the handlers of the page's rendering step (AfterRetrieve) change shows on the page but is not kept.
        assertTrue(saved.html().contains("<P ID=\"events\">AfterUpdate;orderLines AfterRetrieve 2;</P>"),
                "the grid's handlers ran, with the grid as this: " + saved.html());
    }

    @Test
    void aFailedSaveGoesToTheGridsOnDBErrorAndWritesNothing() throws Exception {
        CompiledScriptPage page = ScriptPages.compile("grid.zhtml", PAGE);
        ScriptPages.Answer first = request(page, new FakeExchange(session));
        ScriptPages.Answer failed = press(page, first, "save", cell(first, 1, 1), "Small box, red", cell(first, 2, 2), "0");

        assertEquals("OnDBError primary true;", session.values.get("events"),
                "OnDBError got the buffer and the driver's message as a Java text");
        assertFalse(failed.html().contains("orderLines: "), "the handler's false keeps the error off the page");
        assertTrue(failed.html().contains("value=\"Small box, red\""), "the user's change stays in the grid");
        assertEquals(List.of(List.of("1", "Small box", "2", "null"), List.of("2", "Medium box", "1", "fragile")),
                database.rows("SELECT * FROM ORDER_LINES WHERE LINE_ID <= 2 ORDER BY LINE_ID"));
        assertNull(failed.exchange().redirectedTo);
    }
}
