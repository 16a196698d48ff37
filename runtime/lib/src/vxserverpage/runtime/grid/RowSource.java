package vxserverpage.runtime.grid;

import java.util.List;
import vxserverpage.runtime.ServerEventModel;

/** Where a grid's rows come from: a table or query of a data source, or the rows a component returns. */
interface RowSource {
    /** The source for one step of a request (reading a page, or writing the changes). */
    Reading open(ServerEventModel model) throws GridDatabaseError;

    /** What the source reads, as a text that tells two sources apart: a grid's kept rows belong to one. */
    String identity();

    /** An open source; a database source holds a connection until it is closed. */
    interface Reading extends AutoCloseable {
        /** The columns, in the order they are shown; each row read has one value per column. */
        List<GridColumn> columns();

        /** At most {@code limit} rows of the range, in its order. */
        List<Object[]> read(KeyRange range, int limit) throws GridDatabaseError;

        /** The texts of a row's key values. */
        List<String> keyOf(Object[] row);

        /** Whether rows can be written through it. */
        boolean writable();

        /** Writes the changes in one transaction: all of them, or (on any failure) none. */
        void write(List<RowChange> changes) throws GridDatabaseError;

        @Override
        void close();
    }

    /** A row to write, with its number on the page shown (0: not on that page) for OnDBError. */
    record RowChange(GridRow row, int shownNumber) {
    }
}
