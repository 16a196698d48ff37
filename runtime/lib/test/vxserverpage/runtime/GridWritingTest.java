package vxserverpage.runtime;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.util.List;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import vxserverpage.runtime.grid.GridDatabaseError;

/**
 * An editable Tabula object writing its rows: one transaction, values bound (never statement
 * text), rows changed by someone else reported and not overwritten, a failure rolled back whole.
 */
class GridWritingTest {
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

    /** One user: a session, and the page last shown to it. */
    private final class User {
        final FakeExchange.Session session = new FakeExchange.Session();
        final java.util.Map<String, Boolean> answers = new java.util.HashMap<>();
        String html;
        GridPage page;

        /** The grid's event answers so on every page this user is shown from now on. */
        User answering(String event, boolean answer) {
            answers.put(event, answer);
            return this;
        }

        private GridPage newPage() {
            GridPage made = GridPage.orderLines();
            made.answers.putAll(answers);
            return made;
        }

        User visit() throws Exception {
            page = newPage();
            assertTrue(page.run(new FakeExchange(session), settings));
            html = page.render();
            return this;
        }

        /** Posts the grid's fields as the browser does (text and hidden fields, checked boxes), changed by {@code cells} (field after the grid's name, value ...), pressing the command. */
        User press(String command, String... cells) throws Exception {
            FakeExchange post = new FakeExchange(session).with(ServerEventModel.STATE_PARAMETER, GridPage.stateOf(html))
                    .with(ServerEventModel.ACTION_PARAMETER, "lines").with("lines.command", command);
            java.util.regex.Matcher field = java.util.regex.Pattern
                    .compile("<input type=\"(?:text|hidden)\" name=\"(lines\\.[^\"]+)\" value=\"([^\"]*)\"").matcher(html);
            while (field.find()) post.with(field.group(1), field.group(2).replace("&#34;", "\"").replace("&amp;", "&"));
            java.util.regex.Matcher box = java.util.regex.Pattern
                    .compile("<input type=\"checkbox\" name=\"(lines\\.[^\"]+)\" value=\"T\" checked").matcher(html);
            while (box.find()) post.with(box.group(1), "T");
            for (int i = 0; i < cells.length; i += 2) post.with("lines." + cells[i], cells[i + 1]);
            page = newPage();
            assertTrue(page.run(post, settings));
            html = page.render();
            return this;
        }

        /** The field of a row (by its key) and column: "r7.c1". */
        String cell(String key, int column) {
            return "r" + GridPage.rowId(html, key) + ".c" + column;
        }

        List<String> databaseErrors() {
            return ((GridPage.lines_class) page.lines).databaseErrors;
        }
    }

    private List<List<String>> lines() throws Exception {
        return database.rows("SELECT LINE_ID, PRODUCT, QUANTITY, NOTE FROM ORDER_LINES ORDER BY LINE_ID");
    }

    @Test
    void aSavedEditIsWrittenAndTheEventsFireInTheirOrder() throws Exception {
        User user = new User().visit();
        user.press("save", user.cell("2", 1), "Medium box, blue", user.cell("2", 3), "");
        assertEquals(List.of("page BeforeBinding", "BeforeBinding", "Validate", "page BeforeAction", "BeforeAction",
                "BeforeUpdate", "AfterUpdate", "AfterAction", "page AfterAction", "page BeforeGenerate",
                "BeforeRetrieve", "AfterRetrieve(2)"), user.page.fired);
        assertEquals(List.of("2", "Medium box, blue", "1", "null"), lines().get(1));
        assertTrue(user.html.contains("value=\"Medium box, blue\""), user.html);
        assertEquals(List.of(), user.page.model.errors());
    }

    @Test
    void valuesFromTheBrowserAreBoundNeverStatementText() throws Exception {
        String[] attacks = {"'; DROP TABLE ORDER_LINES; --", "x' OR '1'='1", "Robert\"); DELETE FROM ORDER_LINES; --"};
        User user = new User().visit();
        user.press("add");
        String added = user.html.replaceAll("(?s).*name=\"lines\\.r(\\d+)\\.c0\" value=\"\".*", "$1");
        user.press("save", user.cell("1", 1), attacks[0], user.cell("1", 3), attacks[1],
                "r" + added + ".c0", "6", "r" + added + ".c1", attacks[2], "r" + added + ".c2", "3",
                // a key cell of a row read, and cells of no column: not the grid's to take
                "r" + GridPage.rowId(user.html, "2") + ".c0", "99", user.cell("1", 1).replace(".c1", ".c9"), "x");
        assertEquals(List.of(), user.databaseErrors());
        assertEquals(List.of(
                List.of("1", attacks[0], "2", attacks[1]), List.of("2", "Medium box", "1", "fragile"),
                List.of("3", "Large box", "4", "null"), List.of("4", "Tape", "10", "null"),
                List.of("5", "Labels", "50", "null"), List.of("6", attacks[2], "3", "null")), lines());

        // A value that is no value of the column's type is the driver's to refuse.
        user.press("save", user.cell("2", 2), "1; DROP TABLE ORDER_LINES");
        assertEquals(1, user.databaseErrors().size());
        assertTrue(user.databaseErrors().get(0).startsWith("22018 primary 2: "), user.databaseErrors().toString());
        assertEquals(6, lines().size());
    }

    @Test
    void aRowChangedInAnotherSessionIsReportedAndNotOverwritten() throws Exception {
        User ann = new User().visit();
        User bob = new User().visit();
        ann.press("save", ann.cell("1", 1), "Small box, red");
        bob.press("save", bob.cell("1", 2), "7");

        List<String> errors = bob.databaseErrors();
        assertEquals(1, errors.size(), errors.toString());
        assertTrue(errors.get(0).startsWith(GridDatabaseError.ROW_CHANGED + " primary 1: The row LINE_ID=1 was changed"
                + " or deleted since it was shown; nothing was saved. [UPDATE \"PUBLIC\".\"ORDER_LINES\" SET \"QUANTITY\" = ?"
                + " WHERE \"LINE_ID\" = ? AND \"PRODUCT\" = ? AND \"QUANTITY\" = ? AND \"NOTE\" IS NULL]"), errors.get(0));
        assertEquals("lines: Row changed: The row LINE_ID=1 was changed or deleted since it was shown; nothing was saved.",
                bob.page.model.errors().get(0).text());
        assertEquals(List.of("1", "Small box, red", "2", "null"), lines().get(0));
        assertTrue(bob.html.contains("value=\"7\""), "Bob's change is still his to save or cancel: " + bob.html);

        // Deleted by one, changed by the other: the same.
        User carl = new User().visit();
        ann.press("save", "r" + GridPage.rowId(ann.html, "2") + ".delete", "T");
        carl.press("save", carl.cell("2", 1), "Medium box, green");
        assertTrue(carl.databaseErrors().get(0).startsWith(GridDatabaseError.ROW_CHANGED + " primary 2: The row LINE_ID=2"),
                carl.databaseErrors().toString());
        assertEquals(List.of("1", "3", "4", "5"), lines().stream().map(row -> row.get(0)).toList());
    }

    @Test
    void aFailedSecondWriteRollsBackTheFirst() throws Exception {
        User user = new User().visit();
        user.press("save", user.cell("1", 2), "5", user.cell("2", 2), "0");
        List<String> errors = user.databaseErrors();
        assertEquals(1, errors.size(), errors.toString());
        assertTrue(errors.get(0).startsWith("23513 primary 2: Check constraint violation"), errors.get(0));
        assertTrue(errors.get(0).endsWith("[UPDATE \"PUBLIC\".\"ORDER_LINES\" SET \"QUANTITY\" = ? WHERE \"LINE_ID\" = ?"
                + " AND \"PRODUCT\" = ? AND \"QUANTITY\" = ? AND \"NOTE\" = ?]"), errors.get(0));
        assertEquals(List.of("1", "Small box", "2", "null"), lines().get(0), "the first write was rolled back");
        assertEquals(List.of("page BeforeBinding", "BeforeBinding", "Validate", "page BeforeAction", "BeforeAction",
                "BeforeUpdate", "OnDBError", "AfterAction", "page AfterAction", "page BeforeGenerate", "BeforeRetrieve",
                "AfterRetrieve(2)"), user.page.fired);

        // Corrected, the same changes are written together.
        user.press("save", user.cell("2", 2), "3");
        assertEquals(List.of(), user.databaseErrors());
        assertEquals(List.of("5", "3"), lines().subList(0, 2).stream().map(row -> row.get(2)).toList());
    }

    @Test
    void changesOutliveAMoveAndAddedAndDeletedRowsAreWrittenTogether() throws Exception {
        User user = new User().visit();
        user.press("next", user.cell("1", 3), "handle with care");
        user.press("add", "r" + GridPage.rowId(user.html, "4") + ".delete", "T");
        String added = user.html.replaceAll("(?s).*name=\"lines\\.r(\\d+)\\.c0\" value=\"\".*", "$1");
        user.press("previous", "r" + added + ".c0", "9", "r" + added + ".c1", "Stamps", "r" + added + ".c2", "100");
        assertTrue(user.html.contains("value=\"handle with care\""), user.html);
        assertEquals(5, lines().size(), "nothing is written before Save");

        user.press("save");
        assertEquals(List.of(List.of("1", "Small box", "2", "handle with care"), List.of("2", "Medium box", "1", "fragile"),
                List.of("3", "Large box", "4", "null"), List.of("5", "Labels", "50", "null"),
                List.of("9", "Stamps", "100", "null")), lines());
    }

    @Test
    void beforeUpdateFalseWritesNothingAndCancelDropsTheChanges() throws Exception {
        User user = new User().answering("BeforeUpdate", false).visit();
        user.press("save", user.cell("2", 1), "Tiny box");
        assertTrue(user.page.fired.contains("BeforeUpdate") && !user.page.fired.contains("AfterUpdate"), user.page.fired.toString());
        assertEquals("Medium box", lines().get(1).get(1));
        assertTrue(user.html.contains("value=\"Tiny box\""), "the change is kept: " + user.html);

        user.answering("BeforeUpdate", true).press("cancel");
        assertTrue(user.html.contains("value=\"Medium box\""), user.html);
        user.press("save");
        assertEquals("Medium box", lines().get(1).get(1));
        assertTrue(user.session.values.keySet().stream().anyMatch(key -> key.startsWith("vxserverpage.grid:")));
        user.session.serialize();
    }
}
