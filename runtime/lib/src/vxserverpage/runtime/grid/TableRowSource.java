package vxserverpage.runtime.grid;

import java.sql.Connection;
import java.sql.PreparedStatement;
import java.sql.ResultSet;
import java.sql.SQLException;
import java.util.ArrayList;
import java.util.List;
import javax.sql.DataSource;
import vxserverpage.runtime.ServerEventModel;
import vxserverpage.runtime.VXConnectionParmsClass;
import vxserverpage.runtime.VXTabulaSourceClass;

/**
 * The rows of a table or query of a JDBC data source. Each step of a request takes a connection
 * from the data source (the container's pool) and gives it back when the step is over. A page is
 * one statement: the rows of a key range in key order, as many as the page needs, which an index
 * on the key serves at the same cost on every page. Key values are bound as parameters.
 */
final class TableRowSource implements RowSource {
    private final VXTabulaSourceClass source;
    private final VXConnectionParmsClass connection;

    TableRowSource(VXTabulaSourceClass source, VXConnectionParmsClass connection) {
        this.source = source != null ? source : new VXTabulaSourceClass();
        this.connection = connection;
    }

    @Override
    public String identity() {
        return connection.getDataSourceName() + ": " + source;
    }

    @Override
    public Reading open(ServerEventModel model) throws GridDatabaseError {
        Connection opened = null;
        try {
            DataSource dataSource = model.dataSource(connection.getDataSourceName());
            opened = dataSource.getConnection();
            return new TableReading(opened, TableCatalog.describe(dataSource, opened, source));
        } catch (SQLException e) {
            close(opened);
            throw GridDatabaseError.of(e, "", GridDatabaseError.PRIMARY, 0);
        } catch (GridDatabaseError | RuntimeException e) {
            close(opened);
            throw e;
        }
    }

    private static void close(Connection connection) {
        if (connection == null) return;
        try {
            connection.close();
        } catch (SQLException ignored) {
            // the step failed already; this failure adds nothing
        }
    }

    private static final class TableReading implements Reading {
        private final Connection connection;
        private final TableDescription table;

        TableReading(Connection connection, TableDescription table) {
            this.connection = connection;
            this.table = table;
        }

        @Override
        public List<GridColumn> columns() {
            return table.columns;
        }

        @Override
        public List<Object[]> read(KeyRange range, int limit) throws GridDatabaseError {
            String sql = table.select(range, limit);
            try (PreparedStatement statement = connection.prepareStatement(sql)) {
                for (int k = 0; k < range.key().size() && k < table.keys.length; k++) {
                    GridValues.bindText(statement, k + 1, table.columns.get(table.keys[k]), range.key().get(k));
                }
                List<Object[]> rows = new ArrayList<>();
                try (ResultSet result = statement.executeQuery()) {
                    while (result.next()) {
                        Object[] row = new Object[table.columns.size()];
                        for (int c = 0; c < row.length; c++) row[c] = GridValues.read(result, c + 1, table.columns.get(c));
                        rows.add(row);
                    }
                }
                return rows;
            } catch (SQLException e) {
                throw GridDatabaseError.of(e, sql, GridDatabaseError.PRIMARY, 0);
            }
        }

        @Override
        public List<String> keyOf(Object[] row) {
            List<String> key = new ArrayList<>(table.keys.length);
            for (int k : table.keys) key.add(GridValues.text(row[k]));
            return key;
        }

        @Override
        public boolean writable() {
            return table.writable;
        }

        @Override
        public void write(List<RowChange> changes) throws GridDatabaseError {
            if (!table.writable) throw GridDatabaseError.of("The rows of " + table.label + " cannot be written.");
            new TableRowWriter(connection, table).write(changes);
        }

        @Override
        public void close() {
            TableRowSource.close(connection);
        }
    }
}
