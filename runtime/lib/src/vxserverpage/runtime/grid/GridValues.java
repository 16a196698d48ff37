package vxserverpage.runtime.grid;

import java.math.BigDecimal;
import java.sql.PreparedStatement;
import java.sql.ResultSet;
import java.sql.SQLException;
import java.sql.Types;

/**
 * How a grid moves values between the database, the page and the browser. A plain value is read
 * as the driver's object (kept for comparing when the row is written); any other as its text, or
 * for binary columns as its bytes. A cell's text is what the browser shows and posts back. Every
 * value bound into a statement is a parameter, never statement text.
 */
final class GridValues {
    private GridValues() {
    }

    /** The column's value in the current row of the result, in the form the grid keeps it. */
    static Object read(ResultSet rows, int index, GridColumn column) throws SQLException {
        if (column.isPlain()) return rows.getObject(index);
        switch (column.sqlType()) {
            case Types.BINARY, Types.VARBINARY, Types.LONGVARBINARY, Types.BLOB:
                return rows.getBytes(index);
            default:
                return rows.getString(index);
        }
    }

    /**
     * Whether the value is null or of a class of the Java platform that serializes as it stands
     * and holds nothing else: text, bytes, a boxed primitive, a number of java.math, a date or
     * time of java.sql or java.time. A driver's own class is none of these.
     */
    static boolean isPlain(Object value) {
        if (value == null || value instanceof String || value instanceof byte[] || value instanceof Integer
                || value instanceof Long || value instanceof Short || value instanceof Byte || value instanceof Boolean
                || value instanceof Double || value instanceof Float || value instanceof Character) {
            return true;
        }
        Class<?> type = value.getClass();
        return type == BigDecimal.class || type == java.math.BigInteger.class || type == java.sql.Date.class
                || type == java.sql.Time.class || type == java.sql.Timestamp.class || type == java.util.Date.class
                || type == java.time.LocalDate.class || type == java.time.LocalTime.class
                || type == java.time.LocalDateTime.class || type == java.time.OffsetDateTime.class
                || type == java.time.OffsetTime.class || type == java.time.Instant.class
                || type == java.time.ZonedDateTime.class;
    }

    /** The value's text in a cell; null is the empty text. */
    static String text(Object value) {
        if (value == null) return "";
        if (value instanceof BigDecimal number) return number.toPlainString();
        if (value instanceof byte[] bytes) return "(" + bytes.length + " bytes)";
        return value.toString();
    }

    /** Binds a value as it was read (a row's original value, for comparing). */
    static void bindValue(PreparedStatement statement, int index, GridColumn column, Object value) throws SQLException {
        if (value == null) {
            statement.setNull(index, column.sqlType());
        } else {
            statement.setObject(index, value, column.sqlType());
        }
    }

    /**
     * Binds a cell's text (a value posted by the browser, or a key the grid kept as text); the
     * driver converts it to the column's type, and refuses a text that is no such value. An empty
     * cell is NULL.
     */
    static void bindText(PreparedStatement statement, int index, GridColumn column, String text) throws SQLException {
        if (text == null || text.isEmpty()) {
            statement.setNull(index, column.sqlType());
        } else {
            statement.setObject(index, text, column.sqlType());
        }
    }
}
