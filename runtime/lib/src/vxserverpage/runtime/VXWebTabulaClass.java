package vxserverpage.runtime;

import java.io.IOException;
import java.io.Writer;
import vxserverpage.runtime.grid.DataGrid;

/**
 * A Tabula object: the page's data grid. The page's factory makes it from the author's create
 * text with its settings: whether it keeps server-side state (an editable grid: the rows shown
 * and the changes not yet saved stay in the user's session), where its rows come from (a
 * component, {@link VXTarnConnection}; or a table or query, {@link VXTabulaSourceClass}, of a
 * data source, {@link VXConnectionParmsClass}) and how many rows a page shows.
 *
 * <p>The server event model runs the grid's work in its steps ({@link DataGrid} does it): a
 * post-back hands the grid its posted cells and command, a press of the grid's Save writes the
 * changes, and before the page is written the grid reads the page of rows it shows. The built
 * page keeps the grid's OBJECT tag; the body epilogue writes the grid ({@link #generateGrid}),
 * whose script moves it to where that OBJECT stands. The events fire as
 * runtime/README.md (Tabula objects) says; a generated class overrides the event methods, a
 * script page hands callbacks ({@link #setEventHandlers(TabulaEventHandlers)}).
 *
 * <p>What the grid keeps from a page to its post-back is its position (which rows it shows), in
 * the page state like a control's value.
 */
public class VXWebTabulaClass extends VXControlClass {
    /**
     * A text the author's code may set and read (the generated binding methods and event
     * handlers of a grid name it); the grid's rows do not depend on it.
     */
    public String value = "";

    private final boolean serverSideState;
    private final VXTarnConnection tarnConnection;
    private final VXTabulaSourceClass sourceLocation;
    private final VXConnectionParmsClass dbParms;
    private final int pageSize;
    private final DataGrid grid;
    private TabulaEventHandlers handlers;

    public VXWebTabulaClass(IPageHost host, String name, boolean bServerSideState, VXTarnConnection tarnConnection,
            VXTabulaSourceClass sourceLocation, VXConnectionParmsClass dbParms, int pageSize) {
        super(host, name);
        this.serverSideState = bServerSideState;
        this.tarnConnection = tarnConnection;
        this.sourceLocation = sourceLocation;
        this.dbParms = dbParms != null ? dbParms : new VXConnectionParmsClass();
        this.pageSize = pageSize;
        this.grid = new DataGrid(this);
    }

    /** Connects the object to the page of this request and answers it. */
    public VXWebTabulaClass initialize(IPageHost host) {
        _host = host;
        return this;
    }

    public boolean hasServerSideState() {
        return serverSideState;
    }

    /** The component the rows come from, or null when they come from a database. */
    public VXTarnConnection getTarnConnection() {
        return tarnConnection;
    }

    public VXTabulaSourceClass getSourceLocation() {
        return sourceLocation;
    }

    public VXConnectionParmsClass getConnectionParms() {
        return dbParms;
    }

    public int getPageSize() {
        return pageSize;
    }

    /** The grid's work in the steps of the event model. */
    DataGrid grid() {
        return grid;
    }

    /** Writes the grid (its rows as an HTML table, its page buttons, the script that places it). */
    public void generateGrid(Writer out) throws IOException {
        grid.write(out);
    }

    /** Lets a front end give the grid's events as callbacks instead of overridden methods. */
    public void setEventHandlers(TabulaEventHandlers handlers) {
        this.handlers = handlers;
    }

    // ---- The grid's events, which a generated class overrides.

    public void BeforeBinding() {
    }

    public boolean BeforeRetrieve() {
        return true;
    }

    public void AfterRetrieve(int numRows) {
    }

    public boolean BeforeUpdate() {
        return true;
    }

    public void AfterUpdate() {
    }

    public boolean Validate() {
        return true;
    }

    public void ValidationError() {
    }

    public boolean BeforeAction() {
        return true;
    }

    public void AfterAction() {
    }

    /** True: the error is shown on the page (the default). */
    public boolean OnDBError(int sqlDBCode, String sqlErrText, String sqlSyntax, String buffer, int row) {
        return true;
    }

    // ---- Firing them: the callbacks when a front end gave them, else the methods above.

    public final void fireBeforeBinding() {
        if (handlers == null) {
            BeforeBinding();
        } else if (handlers.handles("BeforeBinding")) {
            handlers.beforeBinding();
        }
    }

    public final boolean fireBeforeRetrieve() {
        return handlers == null ? BeforeRetrieve() : !handlers.handles("BeforeRetrieve") || handlers.beforeRetrieve();
    }

    public final void fireAfterRetrieve(int numRows) {
        if (handlers == null) {
            AfterRetrieve(numRows);
        } else if (handlers.handles("AfterRetrieve")) {
            handlers.afterRetrieve(numRows);
        }
    }

    public final boolean fireBeforeUpdate() {
        return handlers == null ? BeforeUpdate() : !handlers.handles("BeforeUpdate") || handlers.beforeUpdate();
    }

    public final void fireAfterUpdate() {
        if (handlers == null) {
            AfterUpdate();
        } else if (handlers.handles("AfterUpdate")) {
            handlers.afterUpdate();
        }
    }

    public final boolean fireValidate() {
        return handlers == null ? Validate() : !handlers.handles("Validate") || handlers.validate();
    }

    public final void fireValidationError() {
        if (handlers == null) {
            ValidationError();
        } else if (handlers.handles("ValidationError")) {
            handlers.validationError();
        }
    }

    public final boolean fireBeforeAction() {
        return handlers == null ? BeforeAction() : !handlers.handles("BeforeAction") || handlers.beforeAction();
    }

    public final void fireAfterAction() {
        if (handlers == null) {
            AfterAction();
        } else if (handlers.handles("AfterAction")) {
            handlers.afterAction();
        }
    }

    public final boolean fireOnDBError(int sqlDBCode, String sqlErrText, String sqlSyntax, String buffer, int row) {
        if (handlers == null) return OnDBError(sqlDBCode, sqlErrText, sqlSyntax, buffer, row);
        return !handlers.handles("OnDBError") || handlers.onDBError(sqlDBCode, sqlErrText, sqlSyntax, buffer, row);
    }

    // ---- As a control of the page.

    /** A press of the grid (one of its buttons) keeps the user on the page; its Save runs here. */
    @Override
    protected void onServerAction() {
        grid.runAction(_host.getServerEventModel());
    }

    @Override
    protected boolean overridesOwnServerAction() {
        return true;
    }

    /** The author's value; the grid itself is written by {@link #generateGrid}. */
    @Override
    public String getValueAsString() {
        return Escaping.forHtmlAttribute(value);
    }

    @Override
    public String getValueAsHtml() {
        return Escaping.forHtmlText(value);
    }

    @Override
    public Object getControlValue() {
        return value;
    }

    @Override
    public void setControlValue(Object newValue) {
        value = newValue == null ? "" : newValue.toString();
    }

    /** The grid's position (the rows it shows), which travels in the page state. */
    @Override
    public String getValueAsText() {
        return grid.positionText();
    }

    @Override
    public void setValueFromText(String text) {
        grid.restorePosition(text);
    }
}
