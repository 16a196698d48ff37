package vxserverpage.runtime.grid;

import java.io.Serializable;
import java.util.ArrayList;
import java.util.Iterator;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;

/**
 * What an editable grid keeps in the user's session between requests: the rows of the page it
 * showed last, and the rows with changes not yet saved (changed, to be deleted, or added), which
 * outlive a move to another page until they are saved or cancelled. It belongs to one source
 * with one set of columns; the grid starts a new one when either differs.
 */
final class GridBuffer implements Serializable {
    private static final long serialVersionUID = 1L;

    private final String sourceIdentity;
    private final int columnCount;
    /** Per column: whether a cell of a row read may be changed, and whether an added row may give it. */
    private final boolean[] editableInRow;
    private final boolean[] editableInNewRow;
    private final LinkedHashMap<Integer, GridRow> rows = new LinkedHashMap<>();
    /** The ids of the rows on the page shown last, in their order, the added rows last. */
    private final List<Integer> shown = new ArrayList<>();
    private int nextId = 1;

    GridBuffer(String sourceIdentity, List<GridColumn> columns) {
        this.sourceIdentity = sourceIdentity;
        this.columnCount = columns.size();
        editableInRow = new boolean[columnCount];
        editableInNewRow = new boolean[columnCount];
        for (int c = 0; c < columnCount; c++) {
            editableInRow[c] = columns.get(c).editableInRow();
            editableInNewRow[c] = columns.get(c).editableInNewRow();
        }
    }

    /** A copy holding the same rows with the same changes, whose own changes leave this one as it is. */
    private GridBuffer(GridBuffer original) {
        sourceIdentity = original.sourceIdentity;
        columnCount = original.columnCount;
        // Set once, when the buffer is made, and never changed: shared.
        editableInRow = original.editableInRow;
        editableInNewRow = original.editableInNewRow;
        for (GridRow row : original.rows.values()) rows.put(row.id, row.copy());
        shown.addAll(original.shown);
        nextId = original.nextId;
    }

    /** A deep copy: the same rows and changes, sharing nothing that changes with this one. */
    GridBuffer copy() {
        return new GridBuffer(this);
    }

    /**
     * Whether every value the buffer holds is of a class of the Java platform that serializes as
     * it stands (text, numbers, dates, bytes), so the buffer does without a trial serialization;
     * false when a driver gave a value of another class.
     */
    boolean holdsPlainValues() {
        for (GridRow row : rows.values()) {
            if (!row.holdsPlainValues()) return false;
        }
        return true;
    }

    boolean belongsTo(String identity) {
        return sourceIdentity.equals(identity);
    }

    boolean belongsTo(String identity, List<GridColumn> columns) {
        return belongsTo(identity) && columnCount == columns.size();
    }

    int columnCount() {
        return columnCount;
    }

    /** Whether the row's cell in that column takes what the browser posts. */
    boolean takesCell(GridRow row, int column) {
        return row.isAdded() ? editableInNewRow[column] : editableInRow[column];
    }

    GridRow row(int id) {
        return rows.get(id);
    }

    /** The rows of the page shown last, the added rows last. */
    List<GridRow> shownRows() {
        List<GridRow> list = new ArrayList<>();
        for (int id : shown) list.add(rows.get(id));
        return list;
    }

    /**
     * Takes a page just read as the page shown: a row the buffer holds with changes keeps its
     * values as first read and its changes (the page shows those); every other row is taken as
     * read; rows without changes that are not on the page are dropped. Added rows stay, last.
     */
    void show(List<Object[]> page, List<List<String>> keys) {
        Map<List<String>, GridRow> pending = new LinkedHashMap<>();
        List<GridRow> added = new ArrayList<>();
        for (Iterator<GridRow> all = rows.values().iterator(); all.hasNext();) {
            GridRow row = all.next();
            if (row.isAdded()) {
                added.add(row);
            } else if (row.hasChanges()) {
                pending.put(row.key, row);
            } else {
                all.remove();
            }
        }
        shown.clear();
        for (int i = 0; i < page.size(); i++) {
            GridRow row = pending.get(keys.get(i));
            if (row == null) {
                row = new GridRow(nextId++, keys.get(i), page.get(i));
                rows.put(row.id, row);
            }
            shown.add(row.id);
        }
        for (GridRow row : added) shown.add(row.id);
    }

    /** A new empty row, shown after the page's rows. */
    GridRow add() {
        GridRow row = GridRow.added(nextId++);
        rows.put(row.id, row);
        shown.add(row.id);
        return row;
    }

    void remove(GridRow row) {
        rows.remove(row.id);
        shown.remove(Integer.valueOf(row.id));
    }

    boolean hasChanges() {
        return rows.values().stream().anyMatch(GridRow::hasChanges);
    }

    /**
     * The rows to write, each with its number on the page shown: deleted rows first, then
     * changed ones, then added ones (each kind in the order the buffer holds them).
     */
    List<RowSource.RowChange> changes() {
        List<RowSource.RowChange> deletes = new ArrayList<>();
        List<RowSource.RowChange> updates = new ArrayList<>();
        List<RowSource.RowChange> inserts = new ArrayList<>();
        for (GridRow row : rows.values()) {
            if (!row.hasChanges()) continue;
            RowSource.RowChange change = new RowSource.RowChange(row, shown.indexOf(row.id) + 1);
            if (row.isAdded()) {
                inserts.add(change);
            } else if (row.deleted) {
                deletes.add(change);
            } else {
                updates.add(change);
            }
        }
        List<RowSource.RowChange> all = new ArrayList<>(deletes);
        all.addAll(updates);
        all.addAll(inserts);
        return all;
    }

    /** After the changes were written: nothing is pending; the next page read shows the rows as they now are. */
    void saved() {
        rows.values().removeIf(row -> row.isAdded() || row.deleted);
        rows.values().forEach(GridRow::forgetChanges);
        shown.retainAll(rows.keySet());
    }

    /** Cancel: every change is dropped, added rows with them. */
    void cancel() {
        saved();
    }
}
