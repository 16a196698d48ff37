package vxserverpage.runtime.grid;

import java.sql.Connection;
import java.sql.PreparedStatement;
import java.sql.SQLException;
import java.util.ArrayList;
import java.util.List;
import java.util.Map;

/**
 * Writes a grid's changes to its table in one transaction: the deleted rows, then the changed
 * ones, then the added ones; all of them, or after any failure none (the transaction is rolled
 * back). A changed or deleted row is written only as it was when the grid read it: the statement
 * matches every plain column against the value read, so a row that someone changed or deleted
 * since matches nothing, and that is reported (ROW_CHANGED) instead of overwritten. Every value
 * is a bound parameter; the names are the table's own, from its metadata.
 */
final class TableRowWriter {
    private final Connection connection;
    private final TableDescription table;

    TableRowWriter(Connection connection, TableDescription table) {
        this.connection = connection;
        this.table = table;
    }

    void write(List<RowSource.RowChange> changes) throws GridDatabaseError {
        boolean autoCommit;
        try {
            autoCommit = connection.getAutoCommit();
            connection.setAutoCommit(false);
        } catch (SQLException e) {
            throw GridDatabaseError.of(e, "", GridDatabaseError.PRIMARY, 0);
        }
        try {
            for (RowSource.RowChange change : changes) writeRow(change);
            connection.commit();
        } catch (SQLException e) {
            rollBack(e);
            throw GridDatabaseError.of(e, "COMMIT", GridDatabaseError.PRIMARY, 0);
        } catch (GridDatabaseError | RuntimeException e) {
            rollBack(e);
            throw e;
        } finally {
            try {
                connection.setAutoCommit(autoCommit);
            } catch (SQLException ignored) {
                // the connection goes back to its pool, which resets it
            }
        }
    }

    private void rollBack(Exception failure) {
        try {
            connection.rollback();
        } catch (SQLException e) {
            failure.addSuppressed(e);
        }
    }

    private void writeRow(RowSource.RowChange change) throws GridDatabaseError {
        GridRow row = change.row();
        String buffer = row.deleted && !row.isAdded() ? GridDatabaseError.DELETE : GridDatabaseError.PRIMARY;
        List<Binding> bindings = new ArrayList<>();
        String sql;
        if (row.isAdded()) {
            sql = insert(row, bindings);
        } else if (row.deleted) {
            sql = "DELETE FROM " + table.from + " WHERE " + matchRead(row, bindings);
        } else {
            sql = update(row, bindings);
        }
        if (sql == null) return;  // no cell the grid may write was changed
        int count;
        try (PreparedStatement statement = connection.prepareStatement(sql)) {
            for (int i = 0; i < bindings.size(); i++) bindings.get(i).bind(statement, i + 1);
            count = statement.executeUpdate();
        } catch (SQLException e) {
            throw GridDatabaseError.of(e, sql, buffer, change.shownNumber());
        }
        if (!row.isAdded() && count != 1) {
            String text = count == 0
                    ? "The row " + table.keyLabel(row.key) + " was changed or deleted since it was shown; nothing was saved."
                    : "The key " + table.keyLabel(row.key) + " matches " + count + " rows of " + table.label
                            + ", so it is no key; nothing was saved.";
            throw new GridDatabaseError(GridDatabaseError.ROW_CHANGED, text, sql, buffer, change.shownNumber(), null);
        }
    }

    private String insert(GridRow row, List<Binding> bindings) {
        List<String> names = new ArrayList<>();
        for (Map.Entry<Integer, String> cell : row.changed.entrySet()) {
            GridColumn column = table.columns.get(cell.getKey());
            if (!column.editableInNewRow()) continue;
            names.add(table.quoted(column));
            bindings.add((statement, index) -> GridValues.bindText(statement, index, column, cell.getValue()));
        }
        if (names.isEmpty()) return null;
        return "INSERT INTO " + table.from + " (" + String.join(", ", names) + ") VALUES ("
                + "?, ".repeat(Math.max(0, names.size() - 1)) + "?)";
    }

    private String update(GridRow row, List<Binding> bindings) {
        List<String> sets = new ArrayList<>();
        for (Map.Entry<Integer, String> cell : row.changed.entrySet()) {
            GridColumn column = table.columns.get(cell.getKey());
            if (!column.editableInRow()) continue;
            sets.add(table.quoted(column) + " = ?");
            bindings.add((statement, index) -> GridValues.bindText(statement, index, column, cell.getValue()));
        }
        if (sets.isEmpty()) return null;
        return "UPDATE " + table.from + " SET " + String.join(", ", sets) + " WHERE " + matchRead(row, bindings);
    }

    /** Every plain column equal to the value read (or null when it was null): the row as the grid showed it. */
    private String matchRead(GridRow row, List<Binding> bindings) {
        List<String> conditions = new ArrayList<>();
        for (int c = 0; c < table.columns.size(); c++) {
            GridColumn column = table.columns.get(c);
            if (!column.isPlain()) continue;
            Object value = row.read[c];
            if (value == null) {
                conditions.add(table.quoted(column) + " IS NULL");
            } else {
                conditions.add(table.quoted(column) + " = ?");
                bindings.add((statement, index) -> GridValues.bindValue(statement, index, column, value));
            }
        }
        return String.join(" AND ", conditions);
    }

    /** One parameter of a statement. */
    private interface Binding {
        void bind(PreparedStatement statement, int index) throws SQLException;
    }
}
