package vxstub;

/**
 * A Tabula object: a table of rows from a database, made by the page's
 * factory method from the author's create text, with the events that a
 * control class may handle.
 */
public class VXWebTabulaClass extends VXControlClass {
    public String value;

    public VXWebTabulaClass(IPageHost host, String name, boolean bServerSideState, VXTarnConnection tarnConnection,
            VXTabulaSourceClass sourceLocation, VXConnectionParmsClass dbParms, int pageSize) {
        super(host, name);
    }

    /** Connects the object to the page of this request and answers it. */
    public VXWebTabulaClass initialize(IPageHost host) {
        return this;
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
}
