package vxserverpage.runtime;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.util.List;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;

/** A Tabula object showing rows: pages by key, its events in the page's order, escaping, failures to read. */
class GridReadingTest {
    private final FakeExchange.Session session = new FakeExchange.Session();
    private GridDatabase database;
    private RuntimeSettings settings;

    @BeforeEach
    void openDatabase() throws Exception {
        database = new GridDatabase();
        settings = database.settings();
    }

    @AfterEach
    void closeDatabase() throws Exception {
        database.close();
    }

    private String visit(GridPage page) throws Exception {
        assertTrue(page.run(new FakeExchange(session), settings));
        return page.render();
    }

    /** A press of one of the grid's buttons, as vxPage.GridPress posts it. */
    private String press(GridPage page, String html, String command) throws Exception {
        FakeExchange post = new FakeExchange(session).with(ServerEventModel.STATE_PARAMETER, GridPage.stateOf(html))
                .with(ServerEventModel.ACTION_PARAMETER, "lines").with("lines.command", command);
        assertTrue(page.run(post, settings));
        return page.render();
    }

    @Test
    void pagesThroughTheRowsByKeyBothWays() throws Exception {
        GridPage first = GridPage.orderLines();
        String html = visit(first);
        assertEquals(List.of("1", "2"), GridPage.firstCells(html));
        assertEquals(List.of("page BeforeGenerate", "BeforeRetrieve", "AfterRetrieve(2)"), first.fired);
        assertTrue(html.contains("<span class=\"vxgrid-page\">Page 1</span>"), html);
        assertTrue(html.contains("value=\"previous\" onclick=\"vxPage.GridPress(this)\" disabled>"), html);

        String[][] moves = {
            {"next", "3,4", "Page 2"}, {"next", "5", "Page 3"}, {"next", "5", "Page 3"}, {"previous", "3,4", "Page 2"},
            {"previous", "1,2", "Page 1"}, {"next", "3,4", "Page 2"}, {"first", "1,2", "Page 1"},
        };
        for (String[] move : moves) {
            GridPage page = GridPage.orderLines();
            html = press(page, html, move[0]);
            assertEquals(List.of(move[1].split(",")), GridPage.firstCells(html), move[0] + " to " + move[2]);
            assertTrue(html.contains(">" + move[2] + "<"), move[0] + ": " + html);
            assertEquals(move[1].equals("5"), html.contains("value=\"next\" onclick=\"vxPage.GridPress(this)\" disabled>"));
        }
    }

    @Test
    void aMoveIsNoActionAndTakesEffectOnAnInvalidPostBack() throws Exception {
        String html = visit(GridPage.orderLines());
        GridPage page = GridPage.orderLines().answering("Validate", false);
        html = press(page, html, "next");
        assertEquals(List.of("3", "4"), GridPage.firstCells(html));
        assertEquals(List.of("page BeforeBinding", "BeforeBinding", "Validate", "ValidationError", "page BeforeGenerate",
                "BeforeRetrieve", "AfterRetrieve(2)"), page.fired);
        assertEquals("lines: Validation failed: The rows entered in lines are not valid.",
                page.model.errors().get(0).text());
    }

    @Test
    void beforeRetrieveFalseReadsAndShowsNoRows() throws Exception {
        GridPage page = GridPage.orderLines().answering("BeforeRetrieve", false);
        String html = visit(page);
        assertEquals(List.of("page BeforeGenerate", "BeforeRetrieve"), page.fired);
        assertTrue(html.contains("<div class=\"vxgrid\" data-vxgrid=\"lines\"></div>"), html);
        assertEquals(List.of(), GridPage.firstCells(html));
    }

    @Test
    void valuesAreEscapedWhereTheyStand() throws Exception {
        database.run("UPDATE ORDER_LINES SET PRODUCT = '<b>\"Big\" & <script>x()</script>' WHERE LINE_ID = 1");
        String html = visit(new GridPage(false, null, new VXTabulaSourceClass("ORDER_LINES"), 2));
        assertTrue(html.contains("<td>&lt;b&gt;\"Big\" &amp; &lt;script&gt;x()&lt;/script&gt;</td>"), html);
        String editable = visit(GridPage.orderLines());
        assertTrue(editable.contains("value=\"&lt;b>&#34;Big&#34; &amp; &lt;script>x()&lt;/script>\""), editable);
        assertFalse(editable.contains("<script>x()"), editable);
    }

    /** Names come from the page and are looked up in the metadata; what the database does not know is refused before any statement holds it. */
    @Test
    void aSourceTheDatabaseDoesNotKnowGoesToOnDBError() throws Exception {
        String[][] sources = {
            {"ORDER_LINES; DROP TABLE ORDER_LINES", "", "The table ORDER_LINES; DROP TABLE ORDER_LINES is not in the database."},
            {"ORDER_LINES", "NOPE", "The key column NOPE is not a column of ORDER_LINES."},
            {"", "", "The grid names no table or query."},
        };
        for (String[] source : sources) {
            VXTabulaSourceClass named = source[1].isEmpty() ? new VXTabulaSourceClass(source[0])
                    : new VXTabulaSourceClass(source[0], source[1]);
            GridPage page = new GridPage(true, null, named, 2);
            String html = visit(page);
            List<String> errors = ((GridPage.lines_class) page.lines).databaseErrors;
            assertEquals(List.of("0 primary 0: " + source[2] + " []"), errors, source[0]);
            assertEquals("lines: Database error: " + source[2], page.model.errors().get(0).text());
            assertTrue(html.contains("<div class=\"vxgrid\" data-vxgrid=\"lines\"></div>"), html);
        }
        assertEquals(5, database.rows("SELECT * FROM ORDER_LINES").size());
    }

    @Test
    void onDBErrorDecidesWhetherTheErrorIsShown() throws Exception {
        VXTabulaSourceClass missing = new VXTabulaSourceClass("NO_SUCH_TABLE");
        GridPage shown = new GridPage(false, null, missing, 2);
        visit(shown);
        assertEquals(1, shown.model.errors().size());
        GridPage hidden = new GridPage(false, null, missing, 2).answering("OnDBError", false);
        visit(hidden);
        assertEquals(List.of("page BeforeGenerate", "BeforeRetrieve", "OnDBError"), hidden.fired);
        assertEquals(List.of(), hidden.model.errors());
    }

    @Test
    void aQuerySourceIsReadOnlyAndPagedByItsKey() throws Exception {
        GridPage page = new GridPage(true, null, VXTabulaSourceClass.query(
                "SELECT LINE_ID, PRODUCT, QUANTITY * 2 AS DOUBLED FROM ORDER_LINES WHERE QUANTITY > 1", "line_id"), 2);
        String html = visit(page);
        assertEquals(List.of("1", "3"), GridPage.firstCells(html));
        assertTrue(html.contains("<th>DOUBLED</th>") && html.contains("<td>8</td>"), html);
        assertFalse(html.contains("<input"), html);
        html = press(new GridPage(true, null, page.source, 2), html, "next");
        assertEquals(List.of("4", "5"), GridPage.firstCells(html));
    }

    @Test
    void aGridOverAComponentShowsTheRowsItReturns() throws Exception {
        VXTarnConnection orders = new VXTarnConnection("history", "getOrders");
        GridPage page = new GridPage(false, orders, null, 3);
        String html = visit(page);
        assertEquals(List.of("A-1", "A-2", "A-3"), GridPage.firstCells(html));
        assertTrue(html.contains("<th>ORDER</th><th>TOTAL</th>") && html.contains("<td>30</td>"), html);
        for (String[] move : new String[][] {{"next", "A-4"}, {"next", "A-7"}, {"previous", "A-4"}}) {
            html = press(new GridPage(false, orders, null, 3), html, move[0]);
            assertEquals(move[1], GridPage.firstCells(html).get(0), move[0]);
        }

        GridPage wrong = new GridPage(false, new VXTarnConnection("history", "getNothing"), null, 3);
        visit(wrong);
        assertEquals(List.of("0 primary 0: The component object history has no public method getNothing() without"
                + " arguments. []"), ((GridPage.lines_class) wrong.lines).databaseErrors);
    }

    @Test
    void requestsOfOneSessionAtOnceDoNotDisturbEachOthersRows() throws Exception {
        String html = visit(GridPage.orderLines());
        java.util.concurrent.ExecutorService pool = java.util.concurrent.Executors.newFixedThreadPool(4);
        try {
            List<java.util.concurrent.Future<List<String>>> shown = new java.util.ArrayList<>();
            for (int i = 0; i < 200; i++) {
                String command = i % 2 == 0 ? "next" : "first";
                shown.add(pool.submit(() -> GridPage.firstCells(press(GridPage.orderLines(), html, command))));
            }
            for (java.util.concurrent.Future<List<String>> rows : shown) {
                List<String> cells = rows.get();  // a request that failed throws here
                assertTrue(cells.equals(List.of("1", "2")) || cells.equals(List.of("3", "4")), cells.toString());
            }
        } finally {
            pool.shutdownNow();
        }
    }
}
