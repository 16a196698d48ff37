package vxserverpage.runtime;

import java.util.List;
import java.util.Objects;

/**
 * Where a Tabula object reads its rows: a table of the database, or a query, and the key columns
 * that tell its rows apart. The grid shows the rows in the order of their keys and pages through
 * them by key, so the keys must be unique and never null (a primary key is).
 *
 * <p>Both come from the page's own code, never from a request, and neither is trusted as it is
 * written: the grid looks the table and its columns up in the database's metadata and puts only
 * the names found there, quoted, into its statements. A table source whose key columns are not
 * named uses the table's primary key. A query source is read-only and must name its keys.
 */
public class VXTabulaSourceClass {
    private final String table;
    private final String query;
    private final List<String> keyColumns;

    /** A source that names nothing: a grid over it reports that it has no table. */
    public VXTabulaSourceClass() {
        this(null, null, List.of());
    }

    /**
     * The rows of a table (or view), optionally as {@code SCHEMA.TABLE}; names compare without
     * regard to case, as unquoted SQL names do.
     */
    public VXTabulaSourceClass(String table, String... keyColumns) {
        this(table, null, List.of(keyColumns));
    }

    private VXTabulaSourceClass(String table, String query, List<String> keyColumns) {
        this.table = table == null ? "" : table.strip();
        this.query = query == null ? "" : query.strip();
        this.keyColumns = List.copyOf(keyColumns);
    }

    /** The rows of a SELECT statement of the page's own, read-only; its key columns are named by their labels. */
    public static VXTabulaSourceClass query(String select, String... keyColumns) {
        return new VXTabulaSourceClass(null, Objects.requireNonNull(select, "select"), List.of(keyColumns));
    }

    /** The table's name as the page wrote it; empty for a query source. */
    public String getTable() {
        return table;
    }

    /** The query; empty for a table source. */
    public String getQuery() {
        return query;
    }

    public boolean isQuery() {
        return !query.isEmpty();
    }

    /** The key columns as the page named them; empty: the table's primary key. */
    public List<String> getKeyColumns() {
        return keyColumns;
    }

    /** What the source reads, as one text that tells two sources apart. */
    @Override
    public String toString() {
        return (isQuery() ? "query " + query : "table " + table) + " keys " + keyColumns;
    }
}
