package vxserverpage.runtime.grid;

import java.sql.Types;

/**
 * One column a grid shows: its name as the database has it, its JDBC type, and what the grid may
 * do with it. Only columns of a plain type (texts, numbers, booleans, dates and times) are
 * compared when a row is written and may be edited; the others are shown as text.
 */
public final class GridColumn {
    private final String name;
    private final int sqlType;
    private final boolean key;
    private final boolean generated;

    GridColumn(String name, int sqlType, boolean key, boolean generated) {
        this.name = name;
        this.sqlType = sqlType;
        this.key = key;
        this.generated = generated;
    }

    public String name() {
        return name;
    }

    /** The column's type, a constant of {@link java.sql.Types}. */
    public int sqlType() {
        return sqlType;
    }

    public boolean isKey() {
        return key;
    }

    /** Whether the database makes its value (an identity or generated column): never written by the grid. */
    public boolean isGenerated() {
        return generated;
    }

    /** Whether its values are plain values the grid reads, compares and writes as they are. */
    public boolean isPlain() {
        return isPlain(sqlType);
    }

    /** Whether a cell of an existing row may be changed: a plain column that is no key and not generated. */
    boolean editableInRow() {
        return isPlain() && !key && !generated;
    }

    /** Whether a new row may give it a value: a plain column that is not generated (keys included). */
    boolean editableInNewRow() {
        return isPlain() && !generated;
    }

    static boolean isPlain(int sqlType) {
        switch (sqlType) {
            case Types.BIT, Types.BOOLEAN, Types.TINYINT, Types.SMALLINT, Types.INTEGER, Types.BIGINT, Types.REAL,
                    Types.FLOAT, Types.DOUBLE, Types.NUMERIC, Types.DECIMAL, Types.CHAR, Types.VARCHAR, Types.NCHAR,
                    Types.NVARCHAR, Types.DATE, Types.TIME, Types.TIMESTAMP, Types.TIME_WITH_TIMEZONE,
                    Types.TIMESTAMP_WITH_TIMEZONE:
                return true;
            default:
                return false;
        }
    }
}
