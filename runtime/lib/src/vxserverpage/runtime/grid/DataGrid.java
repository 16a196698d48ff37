package vxserverpage.runtime.grid;

import java.io.IOException;
import java.io.Writer;
import java.util.ArrayList;
import java.util.List;
import java.util.function.BooleanSupplier;
import vxserverpage.runtime.PageExchange;
import vxserverpage.runtime.ServerEventModel;
import vxserverpage.runtime.VXWebTabulaClass;

/**
 * The work of one Tabula object in one request, in the steps of the server event model, which
 * calls it: {@link #bindPosted} when a post-back binds its values, {@link #runAction} when the
 * grid is the control pressed, {@link #retrieve} before the page is written, and {@link #write}
 * where the page writes the grid. Every event fires through the model, so a handler that throws
 * is the page's ServerError like any other. The order, and what each event receives, is in
 * runtime/README.md (Tabula objects).
 *
 * <p>An editable grid (server-side state over a table) keeps its rows between requests in the
 * user's session ({@link GridBuffer}); a read-only grid keeps nothing there. Either keeps its
 * position in the page state.
 */
public final class DataGrid {
    /** Prefix of the session value of an editable grid's rows; the page's and the grid's names follow. */
    static final String SESSION_PREFIX = "vxserverpage.grid:";
    static final int DEFAULT_PAGE_SIZE = 20;

    private final VXWebTabulaClass control;
    private final RowSource source;
    private final int pageSize;
    private GridPosition position = GridPosition.START;
    private GridPosition.Move move = GridPosition.Move.STAY;
    private String command;
    private GridBuffer buffer;
    /** What this request read: the columns and the rows written; null when it read nothing. */
    private List<GridColumn> columns;
    private List<GridRow> shownRows;
    private boolean editable;

    public DataGrid(VXWebTabulaClass control) {
        this.control = control;
        this.source = control.getTarnConnection() != null ? new ComponentRowSource(control.getTarnConnection())
                : new TableRowSource(control.getSourceLocation(), control.getConnectionParms());
        this.pageSize = control.getPageSize() > 0 ? control.getPageSize() : DEFAULT_PAGE_SIZE;
    }

    /**
     * A post-back's binding: the grid's command (a move to another page takes effect with the
     * rows read for this request, whatever the page's validity), and for an editable grid its
     * posted cells, the rows marked for deletion, and the commands that change what it holds:
     * "add" (an empty new row) and "cancel" (every change dropped). Only rows the grid holds are
     * taken, by their ids; a post naming rows it no longer holds (the session ended) is reported.
     */
    public void bindPosted(ServerEventModel model, PageExchange request) {
        command = request.parameter(field("command"));
        move = GridPosition.Move.of(command);
        if (!control.hasServerSideState()) return;
        String shown = request.parameter(field("shown"));
        if (shown == null && command == null) return;  // nothing of this grid was posted
        buffer = keptBuffer(model);
        if (buffer == null) {
            if (shown != null && !shown.isEmpty()) rowsNotTaken(model);
            return;
        }
        boolean unknown = false;
        for (String id : shown == null || shown.isEmpty() ? new String[0] : shown.split(",")) {
            GridRow row = rowOf(id);
            if (row == null) {
                unknown = true;
                continue;
            }
            for (int c = 0; c < buffer.columnCount(); c++) {
                if (!buffer.takesCell(row, c)) continue;
                String posted = request.parameter(field("r" + row.id + ".c" + c));
                if (posted != null) row.takeCell(c, posted);
            }
            boolean delete = request.parameter(field("r" + row.id + ".delete")) != null;
            if (row.isAdded() && delete) {
                buffer.remove(row);
            } else if (!row.isAdded()) {
                row.deleted = delete;
            }
        }
        if (unknown) rowsNotTaken(model);
        if ("add".equals(command)) buffer.add();
        if ("cancel".equals(command)) buffer.cancel();
        keep(model);
    }

    /**
     * The grid pressed, on a valid post-back: its Save. BeforeAction (false: nothing more), then
     * when it holds changes BeforeUpdate (false: nothing is written), the changes written in one
     * transaction, then AfterUpdate, or on a failure (rolled back: nothing written) OnDBError;
     * then AfterAction. The other commands were taken at binding and are no action.
     */
    public void runAction(ServerEventModel model) {
        if (!"save".equals(command)) return;
        if (!event(model, "BeforeAction", control::fireBeforeAction, false)) return;
        if (buffer == null && control.hasServerSideState()) buffer = keptBuffer(model);
        if (buffer != null && buffer.hasChanges() && event(model, "BeforeUpdate", control::fireBeforeUpdate, false)) {
            boolean written = false;
            try (RowSource.Reading reading = source.open(model)) {
                reading.write(buffer.changes());
                written = true;
            } catch (GridDatabaseError e) {
                databaseError(model, e);
            }
            if (written) {
                buffer.saved();
                keep(model);
                event(model, "AfterUpdate", () -> {
                    control.fireAfterUpdate();
                    return true;
                }, true);
            }
        }
        event(model, "AfterAction", () -> {
            control.fireAfterAction();
            return true;
        }, true);
    }

    /**
     * Before the page is written: BeforeRetrieve (false: no rows are read, and the grid shows
     * none), then the page of rows the position and the posted move lead to, then AfterRetrieve
     * with the number of rows read; a failure to read goes to OnDBError instead.
     */
    public void retrieve(ServerEventModel model) {
        columns = null;
        shownRows = null;
        if (!event(model, "BeforeRetrieve", control::fireBeforeRetrieve, false)) return;
        int count;
        try (RowSource.Reading reading = source.open(model)) {
            GridPosition.Page page = position.read(reading, move, pageSize);
            List<List<String>> keys = new ArrayList<>();
            for (Object[] row : page.rows()) keys.add(reading.keyOf(row));
            position = page.position();
            columns = reading.columns();
            editable = control.hasServerSideState() && reading.writable();
            if (editable) {
                GridBuffer kept = buffer != null ? buffer : keptBuffer(model);
                buffer = kept != null && kept.belongsTo(source.identity(), columns) ? kept
                        : new GridBuffer(source.identity(), columns);
                buffer.show(page.rows(), keys);
                shownRows = buffer.shownRows();
                keep(model);
            } else {
                shownRows = new ArrayList<>();
                for (int i = 0; i < page.rows().size(); i++) shownRows.add(new GridRow(i + 1, keys.get(i), page.rows().get(i)));
            }
            count = page.rows().size();
        } catch (GridDatabaseError e) {
            databaseError(model, e);
            return;
        }
        move = GridPosition.Move.STAY;
        event(model, "AfterRetrieve", () -> {
            control.fireAfterRetrieve(count);
            return true;
        }, true);
    }

    /** The grid where the page has it: the rows read for this request, or an empty element when none were. */
    public void write(Writer out) throws IOException {
        if (shownRows == null) {
            GridHtml.writeEmpty(out, control.getName());
        } else {
            GridHtml.write(out, control.getName(), columns, shownRows, position, editable, control.enabled);
        }
    }

    /** The position's text, which travels in the page state. */
    public String positionText() {
        return position.toText();
    }

    public void restorePosition(String text) {
        position = GridPosition.fromText(text);
    }

    // ---- Helpers.

    private String field(String part) {
        return control.getName() + "." + part;
    }

    private GridRow rowOf(String id) {
        try {
            return buffer.row(Integer.parseInt(id.strip()));
        } catch (NumberFormatException e) {
            return null;
        }
    }

    private void rowsNotTaken(ServerEventModel model) {
        model.reportError(control.getName(), "Changes not taken", "The rows posted for " + control.getName()
                + " are no longer held by the server (the session may have ended); reload the page and enter them again.");
    }

    private String sessionKey(ServerEventModel model) {
        return SESSION_PREFIX + model.pageName() + ":" + control.getName();
    }

    /*
     * Requests of one session may run at once (two tabs, a double click), so the buffer in the
     * session is never changed in place: a request works on a copy of it and keeps a copy of
     * its own when it is done with a step. Nothing then changes a buffer that another request,
     * or the container saving the session, is reading.
     */
    private GridBuffer keptBuffer(ServerEventModel model) {
        Object kept = model.sessionValue(sessionKey(model));
        return kept instanceof GridBuffer rows && rows.belongsTo(source.identity()) ? rows.copy() : null;
    }

    private void keep(ServerEventModel model) {
        GridBuffer kept = buffer.copy();
        if (kept.holdsPlainValues()) {
            model.keepKnownSerializableInSession(sessionKey(model), kept);
        } else {
            model.keepInSession(sessionKey(model), kept, "grid " + control.getName());  // tried: a driver's class may not serialize
        }
    }

    private boolean event(ServerEventModel model, String event, BooleanSupplier handler, boolean whenLeft) {
        return model.runEvent("grid " + control.getName() + " " + event, handler, whenLeft);
    }

    /** OnDBError with what the driver said; its answer (true when a throw was handled) decides whether the page shows it. */
    private void databaseError(ServerEventModel model, GridDatabaseError error) {
        boolean show = event(model, "OnDBError", () -> control.fireOnDBError(error.code(), error.getMessage(),
                error.statement(), error.buffer(), error.row()), true);
        if (show) model.reportError(control.getName(), error.cause(), error.getMessage());
    }
}
