package vxserverpage.runtime.grid;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.io.Serializable;
import java.math.BigDecimal;
import java.sql.Types;
import java.util.ArrayList;
import java.util.List;
import org.junit.jupiter.api.Test;

/**
 * The copies an editable grid keeps in the session: a request works on one copy and keeps
 * another, so neither may share anything that changes with the buffer it came from.
 */
class GridBufferTest {
    private static GridBuffer twoRows(Object first, Object second) {
        GridBuffer buffer = new GridBuffer("jdbc/default: LINES", List.of(
                new GridColumn("ID", Types.INTEGER, true, false), new GridColumn("NAME", Types.VARCHAR, false, false)));
        List<Object[]> page = new ArrayList<>();
        page.add(new Object[] {1, first});
        page.add(new Object[] {2, second});
        buffer.show(page, List.of(List.of("1"), List.of("2")));
        return buffer;
    }

    private static List<String> names(GridBuffer buffer) {
        List<String> names = new ArrayList<>();
        for (GridRow row : buffer.shownRows()) names.add(row.cellText(1) + (row.deleted ? " (deleted)" : ""));
        return names;
    }

    @Test
    void aCopyAndItsOriginalChangeApart() {
        GridBuffer original = twoRows("one", "two");
        original.row(1).takeCell(1, "uno");
        GridBuffer copy = original.copy();
        assertEquals(List.of("uno", "two"), names(copy));

        copy.row(1).takeCell(1, "eins");
        copy.row(2).deleted = true;
        copy.add().takeCell(1, "drei");
        original.row(2).takeCell(1, "dos");
        original.remove(original.row(1));

        assertEquals(List.of("dos"), names(original));
        assertEquals(List.of("eins", "two (deleted)", "drei"), names(copy));
        assertEquals(3, copy.changes().size());
        // Both go on numbering their rows from where the original stood.
        assertEquals(3, original.add().id);
        assertEquals(4, copy.add().id);
        // Cancelling in the copy drops its changes only.
        copy.cancel();
        assertFalse(copy.hasChanges());
        assertTrue(original.hasChanges());
    }

    @Test
    void onlyValuesOfTheJavaPlatformGoWithoutATrialSerialization() {
        record DriverValue(String text) implements Serializable {
        }
        Object[][] cases = {
            {"text", true}, {null, true}, {new BigDecimal("12.50"), true}, {java.sql.Date.valueOf("2026-09-01"), true},
            {new byte[] {1, 2}, true}, {java.time.LocalDateTime.of(2026, 9, 1, 12, 0), true},
            {new DriverValue("x"), false}, {new Object(), false}, {new ArrayList<>(List.of(new Object())), false},
        };
        for (Object[] value : cases) {
            GridBuffer buffer = twoRows("plain", value[0]);
            assertEquals(value[1], buffer.holdsPlainValues(), String.valueOf(value[0]));
            assertEquals(value[1], buffer.copy().holdsPlainValues(), "copy of " + value[0]);
        }
        GridBuffer added = twoRows("plain", "plain");
        added.add().takeCell(1, "new");
        assertTrue(added.holdsPlainValues());
    }
}
