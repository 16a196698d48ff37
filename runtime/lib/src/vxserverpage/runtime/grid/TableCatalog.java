package vxserverpage.runtime.grid;

import java.sql.Connection;
import java.sql.DatabaseMetaData;
import java.sql.PreparedStatement;
import java.sql.ResultSet;
import java.sql.ResultSetMetaData;
import java.sql.SQLException;
import java.util.ArrayList;
import java.util.Collections;
import java.util.LinkedHashSet;
import java.util.List;
import java.util.Locale;
import java.util.Map;
import java.util.Set;
import java.util.WeakHashMap;
import java.util.concurrent.ConcurrentHashMap;
import javax.sql.DataSource;
import vxserverpage.runtime.VXTabulaSourceClass;

/**
 * Looks a grid's source up in the database's metadata: the table (its schema, its exact name),
 * its columns and their types, its key. A name the page wrote is matched without regard to case,
 * as unquoted SQL names are; a name the database does not know is refused with a message, before
 * any statement would hold it. What it found is kept per data source for the application's life
 * (a table changed while the site runs is seen after the site restarts).
 */
final class TableCatalog {
    private static final Map<DataSource, Map<String, TableDescription>> KNOWN =
            Collections.synchronizedMap(new WeakHashMap<>());

    private TableCatalog() {
    }

    static TableDescription describe(DataSource dataSource, Connection connection, VXTabulaSourceClass source)
            throws SQLException, GridDatabaseError {
        Map<String, TableDescription> known = KNOWN.computeIfAbsent(dataSource, d -> new ConcurrentHashMap<>());
        TableDescription description = known.get(source.toString());
        if (description == null) {
            description = source.isQuery() ? describeQuery(connection, source) : describeTable(connection, source);
            known.put(source.toString(), description);
        }
        return description;
    }

    private static TableDescription describeTable(Connection connection, VXTabulaSourceClass source)
            throws SQLException, GridDatabaseError {
        String written = source.getTable();
        if (written.isEmpty()) throw GridDatabaseError.of("The grid names no table or query.");
        int dot = written.lastIndexOf('.');
        String schema = dot < 0 ? null : written.substring(0, dot);
        String table = written.substring(dot + 1);
        DatabaseMetaData metadata = connection.getMetaData();
        List<String[]> found = findTables(metadata, schema, table);
        if (found.isEmpty()) throw GridDatabaseError.of("The table " + written + " is not in the database.");
        if (found.size() > 1) {
            String current = connection.getSchema();
            found.removeIf(t -> t[1] == null || !t[1].equalsIgnoreCase(current));
            if (found.size() != 1) {
                throw GridDatabaseError.of("The table " + written + " is in several schemas; name it as SCHEMA." + table + ".");
            }
        }
        String catalog = found.get(0)[0];
        String schemaName = found.get(0)[1];
        String tableName = found.get(0)[2];

        List<String> names = new ArrayList<>();
        List<Integer> types = new ArrayList<>();
        List<Boolean> generated = new ArrayList<>();
        try (ResultSet columns = metadata.getColumns(catalog, pattern(metadata, schemaName), pattern(metadata, tableName), "%")) {
            while (columns.next()) {
                names.add(columns.getString("COLUMN_NAME"));
                types.add(columns.getInt("DATA_TYPE"));
                generated.add("YES".equalsIgnoreCase(columns.getString("IS_AUTOINCREMENT"))
                        || "YES".equalsIgnoreCase(columns.getString("IS_GENERATEDCOLUMN")));
            }
        }
        List<String> keyNames = source.getKeyColumns();
        if (keyNames.isEmpty()) {
            List<String[]> primary = new ArrayList<>();
            try (ResultSet keys = metadata.getPrimaryKeys(catalog, schemaName, tableName)) {
                while (keys.next()) primary.add(new String[] {keys.getString("COLUMN_NAME"), keys.getString("KEY_SEQ")});
            }
            primary.sort((a, b) -> Integer.compare(Integer.parseInt(a[1]), Integer.parseInt(b[1])));
            keyNames = primary.stream().map(k -> k[0]).toList();
            if (keyNames.isEmpty()) {
                throw GridDatabaseError.of("The table " + written + " has no primary key; the grid's source must name its key columns.");
            }
        }
        String quote = metadata.getIdentifierQuoteString().strip();
        TableDescription probe = new TableDescription("", written, List.of(), new int[0], true, quote);
        String from = (schemaName == null || schemaName.isEmpty() ? "" : probe.quoted(schemaName) + ".")
                + probe.quoted(tableName);
        return build(from, written, names, types, generated, keyNames, true, quote);
    }

    private static TableDescription describeQuery(Connection connection, VXTabulaSourceClass source)
            throws SQLException, GridDatabaseError {
        if (source.getKeyColumns().isEmpty()) {
            throw GridDatabaseError.of("The grid's query names no key columns; a query source must name them.");
        }
        String from = "(" + source.getQuery() + ") vxq";
        List<String> names = new ArrayList<>();
        List<Integer> types = new ArrayList<>();
        List<Boolean> generated = new ArrayList<>();
        try (PreparedStatement statement = connection.prepareStatement("SELECT * FROM " + from + " WHERE 1 = 0");
                ResultSet rows = statement.executeQuery()) {
            ResultSetMetaData columns = rows.getMetaData();
            for (int i = 1; i <= columns.getColumnCount(); i++) {
                names.add(columns.getColumnLabel(i));
                types.add(columns.getColumnType(i));
                generated.add(false);
            }
        }
        String quote = connection.getMetaData().getIdentifierQuoteString().strip();
        return build(from, "the grid's query", names, types, generated, source.getKeyColumns(), false, quote);
    }

    private static TableDescription build(String from, String label, List<String> names, List<Integer> types,
            List<Boolean> generated, List<String> keyNames, boolean writable, String quote) throws GridDatabaseError {
        int[] keys = new int[keyNames.size()];
        for (int k = 0; k < keys.length; k++) {
            keys[k] = indexOf(names, keyNames.get(k));
            if (keys[k] < 0) throw GridDatabaseError.of("The key column " + keyNames.get(k) + " is not a column of " + label + ".");
            if (!GridColumn.isPlain(types.get(keys[k]))) {
                throw GridDatabaseError.of("The key column " + keyNames.get(k) + " of " + label + " is of a type the grid cannot page by.");
            }
        }
        List<GridColumn> columns = new ArrayList<>();
        for (int i = 0; i < names.size(); i++) {
            boolean key = false;
            for (int k : keys) key |= k == i;
            columns.add(new GridColumn(names.get(i), types.get(i), key, generated.get(i)));
        }
        return new TableDescription(from, label, columns, keys, writable, quote);
    }

    /** The tables of that name (and schema, when one is named), without regard to case: catalog, schema, name of each. */
    private static List<String[]> findTables(DatabaseMetaData metadata, String schema, String table) throws SQLException {
        Set<List<String>> found = new LinkedHashSet<>();
        for (String tableVariant : variants(table)) {
            for (String schemaVariant : schema == null ? Collections.<String>singletonList(null) : variants(schema)) {
                try (ResultSet tables = metadata.getTables(null, pattern(metadata, schemaVariant),
                        pattern(metadata, tableVariant), null)) {
                    while (tables.next()) {
                        String name = tables.getString("TABLE_NAME");
                        String inSchema = tables.getString("TABLE_SCHEM");
                        if (name.equalsIgnoreCase(table) && (schema == null || schema.equalsIgnoreCase(inSchema))) {
                            found.add(java.util.Arrays.asList(tables.getString("TABLE_CAT"), inSchema, name));
                        }
                    }
                }
            }
        }
        List<String[]> list = new ArrayList<>();
        for (List<String> t : found) list.add(t.toArray(new String[0]));
        return list;
    }

    /** The name as written, in upper case and in lower case: how the database may keep an unquoted name. */
    private static Set<String> variants(String name) {
        Set<String> variants = new LinkedHashSet<>();
        variants.add(name);
        variants.add(name.toUpperCase(Locale.ROOT));
        variants.add(name.toLowerCase(Locale.ROOT));
        return variants;
    }

    /** A metadata search pattern that matches the name itself: its "_" and "%" escaped. */
    private static String pattern(DatabaseMetaData metadata, String name) throws SQLException {
        if (name == null) return null;
        String escape = metadata.getSearchStringEscape();
        if (escape == null || escape.isEmpty()) return name;
        return name.replace(escape, escape + escape).replace("_", escape + "_").replace("%", escape + "%");
    }

    private static int indexOf(List<String> names, String name) {
        for (int i = 0; i < names.size(); i++) {
            if (names.get(i).equals(name)) return i;
        }
        for (int i = 0; i < names.size(); i++) {
            if (names.get(i).equalsIgnoreCase(name)) return i;
        }
        return -1;
    }
}
