package vxserverpage.runtime;

/**
 * A Tabula object: a grid of rows from a data source, made by the page's factory method from
 * the author's create text, with the events that a generated control class may handle.
 *
 * <p>For now it holds its settings and shows no rows: its OBJECT tag stays in the page as the
 * author wrote it, no event of the grid fires, and nothing of it travels in the page state.
 * Reading and writing rows comes with the data grid.
 */
public class VXWebTabulaClass extends VXControlClass {
    public String value = "";

    private final boolean serverSideState;
    private final VXTarnConnection tarnConnection;
    private final VXTabulaSourceClass sourceLocation;
    private final VXConnectionParmsClass dbParms;
    private final int pageSize;

    public VXWebTabulaClass(IPageHost host, String name, boolean bServerSideState, VXTarnConnection tarnConnection,
            VXTabulaSourceClass sourceLocation, VXConnectionParmsClass dbParms, int pageSize) {
        super(host, name);
        this.serverSideState = bServerSideState;
        this.tarnConnection = tarnConnection;
        this.sourceLocation = sourceLocation;
        this.dbParms = dbParms;
        this.pageSize = pageSize;
    }

    /** Connects the object to the page of this request and answers it. */
    public VXWebTabulaClass initialize(IPageHost host) {
        _host = host;
        return this;
    }

    public boolean hasServerSideState() {
        return serverSideState;
    }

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

    public boolean OnDBError(int sqlDBCode, String sqlErrText, String sqlSyntax, String buffer, int row) {
        return true;
    }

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

    @Override
    public String getValueAsText() {
        return null;
    }

    @Override
    public void setValueFromText(String text) {
    }
}
