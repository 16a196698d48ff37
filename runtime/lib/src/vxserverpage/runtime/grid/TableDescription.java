package vxserverpage.runtime.grid;

import java.util.ArrayList;
import java.util.List;
import java.util.Map;
import java.util.concurrent.ConcurrentHashMap;

/**
 * A table or query as the database's metadata describes it: the only source of the names that
 * stand in a grid's statements. Every name is quoted as the database quotes identifiers, so a
 * name is always that column or table and never statement text.
 */
final class TableDescription {
    /** What follows FROM: the quoted table, or the query as a derived table. */
    final String from;
    /** How the table is named to the user (in messages). */
    final String label;
    final List<GridColumn> columns;
    /** The key columns' indexes in {@link #columns}, in key order. */
    final int[] keys;
    /** Whether rows may be written: a table, not a query. */
    final boolean writable;
    private final String quote;
    /** The reading statements made so far, by range kind and limit (a grid asks for one or two). */
    private final Map<String, String> statements = new ConcurrentHashMap<>();

    TableDescription(String from, String label, List<GridColumn> columns, int[] keys, boolean writable, String quote) {
        this.from = from;
        this.label = label;
        this.columns = List.copyOf(columns);
        this.keys = keys.clone();
        this.writable = writable;
        this.quote = quote;
    }

    /** A name as the statement needs it: quoted, with the quote character doubled inside. */
    String quoted(String name) {
        return quote.isEmpty() ? name : quote + name.replace(quote, quote + quote) + quote;
    }

    String quoted(GridColumn column) {
        return quoted(column.name());
    }

    /**
     * The statement that reads at most {@code limit} rows of the range, in its order. Its text
     * depends only on the range's kind and the limit, so it is made once for each.
     */
    String select(KeyRange range, int limit) {
        return statements.computeIfAbsent(range.kind().name() + " " + limit, k -> makeSelect(range, limit));
    }

    private String makeSelect(KeyRange range, int limit) {
        StringBuilder sql = new StringBuilder("SELECT ");
        for (int i = 0; i < columns.size(); i++) sql.append(i > 0 ? ", " : "").append(quoted(columns.get(i)));
        sql.append(" FROM ").append(from);
        if (range.kind() != KeyRange.Kind.FIRST) {
            sql.append(" WHERE ").append(keyList()).append(range.kind() == KeyRange.Kind.BEFORE ? " < " : " >= ");
            sql.append(keys.length == 1 ? "?" : "(" + "?, ".repeat(keys.length - 1) + "?)");
        }
        String direction = range.kind() == KeyRange.Kind.BEFORE ? " DESC" : " ASC";
        sql.append(" ORDER BY ");
        for (int i = 0; i < keys.length; i++) sql.append(i > 0 ? ", " : "").append(quoted(columns.get(keys[i]))).append(direction);
        // The limit is the page's size, a number of the page's own: no value of a request.
        return sql.append(" FETCH FIRST ").append(limit).append(" ROWS ONLY").toString();
    }

    /** The key columns, one as itself, several as a row value. */
    private String keyList() {
        if (keys.length == 1) return quoted(columns.get(keys[0]));
        List<String> names = new ArrayList<>();
        for (int key : keys) names.add(quoted(columns.get(key)));
        return "(" + String.join(", ", names) + ")";
    }

    /** The row's key as the user reads it: NAME=value, ... */
    String keyLabel(List<String> key) {
        StringBuilder text = new StringBuilder();
        for (int i = 0; i < keys.length && i < key.size(); i++) {
            text.append(i > 0 ? ", " : "").append(columns.get(keys[i]).name()).append('=').append(key.get(i));
        }
        return text.toString();
    }
}
