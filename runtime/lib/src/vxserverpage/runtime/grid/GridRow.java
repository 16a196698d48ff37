package vxserverpage.runtime.grid;

import java.io.Serializable;
import java.util.Arrays;
import java.util.List;
import java.util.Map;
import java.util.TreeMap;

/**
 * A row an editable grid holds between requests: its values as they were read when the grid
 * first showed it (what writing it compares against, so a row someone changed since is noticed),
 * the cells the user changed since, and whether it is to be deleted. A row the user added has no
 * values read, only its cells. The grid tells the browser its rows by their id, never by key.
 */
final class GridRow implements Serializable {
    private static final long serialVersionUID = 1L;

    final int id;
    /** The key's texts; null for an added row. */
    final List<String> key;
    /** The values as read, one per column; null for an added row. */
    final Object[] read;
    /** Changed cells: column index to the text the user gave. For an added row, every cell given. */
    final Map<Integer, String> changed = new TreeMap<>();
    boolean deleted;

    GridRow(int id, List<String> key, Object[] read) {
        this.id = id;
        this.key = key == null ? null : List.copyOf(key);
        this.read = read == null ? null : Arrays.copyOf(read, read.length);
    }

    /** A copy with the same values and changes; its changes leave this row as it is. The values read are shared: nothing changes them. */
    GridRow copy() {
        GridRow copy = new GridRow(id, key, read);  // the key is immutable already; the array is copied
        copy.changed.putAll(changed);
        copy.deleted = deleted;
        return copy;
    }

    /** Whether every value read is of a class of the Java platform that serializes as it stands. */
    boolean holdsPlainValues() {
        if (read == null) return true;
        for (Object value : read) {
            if (!GridValues.isPlain(value)) return false;
        }
        return true;
    }

    static GridRow added(int id) {
        return new GridRow(id, null, null);
    }

    boolean isAdded() {
        return read == null;
    }

    boolean hasChanges() {
        return isAdded() ? !changed.isEmpty() : deleted || !changed.isEmpty();
    }

    /** The cell's text as the page shows it: the user's change, else the value read. */
    String cellText(int column) {
        String text = changed.get(column);
        if (text != null) return text;
        return read == null ? "" : GridValues.text(read[column]);
    }

    /** Takes a posted cell: a change when it differs from the value read, none when it is that value again. */
    void takeCell(int column, String posted) {
        String unchanged = read == null ? "" : GridValues.text(read[column]);
        if (posted.equals(unchanged)) {
            changed.remove(column);
        } else {
            changed.put(column, posted);
        }
    }

    void forgetChanges() {
        changed.clear();
        deleted = false;
    }
}
