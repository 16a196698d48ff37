package vxserverpage.runtime.grid;

import java.sql.SQLException;

/**
 * A failure to read or write a grid's rows, with what the grid's OnDBError receives: the driver's
 * error code and text (or the grid's own, {@link #ROW_CHANGED}, when a row was changed since it
 * was shown), the statement with its placeholders (never the values), the buffer of the row
 * ("primary" for rows shown, changed or added; "delete" for rows to delete) and the row's number
 * on the page shown (0 when the failure concerns no row, or a row not on that page).
 */
public final class GridDatabaseError extends Exception {
    private static final long serialVersionUID = 1L;

    /** The code of a row that another user changed or deleted since this grid showed it; no driver uses it. */
    public static final int ROW_CHANGED = -1;
    public static final String PRIMARY = "primary";
    public static final String DELETE = "delete";

    private final int code;
    private final String statement;
    private final String buffer;
    private final int row;

    GridDatabaseError(int code, String text, String statement, String buffer, int row, Throwable cause) {
        super(text, cause);
        this.code = code;
        this.statement = statement == null ? "" : statement;
        this.buffer = buffer;
        this.row = row;
    }

    /** What the driver said, for the statement and row. */
    static GridDatabaseError of(SQLException e, String statement, String buffer, int row) {
        String text = e.getMessage() != null ? e.getMessage() : e.toString();
        return new GridDatabaseError(e.getErrorCode(), text, statement, buffer, row, e);
    }

    /** A failure of the grid's own (no statement ran, or no driver error stands behind it). */
    static GridDatabaseError of(String text) {
        return new GridDatabaseError(0, text, "", PRIMARY, 0, null);
    }

    public int code() {
        return code;
    }

    public String statement() {
        return statement;
    }

    public String buffer() {
        return buffer;
    }

    public int row() {
        return row;
    }

    /** The cause the page's error list shows. */
    String cause() {
        return code == ROW_CHANGED ? "Row changed" : "Database error";
    }
}
