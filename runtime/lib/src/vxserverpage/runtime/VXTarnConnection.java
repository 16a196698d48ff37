package vxserverpage.runtime;

/**
 * A Tabula object that reads its rows from a component object of the page instead of a database:
 * the grid calls the component's public method of that name, without arguments, and shows the
 * rows it returns: a {@link java.sql.ResultSet} (read to its end and closed) or a list of rows
 * as maps from column name to value (the first row's keys, in their order, are the columns). Such
 * a grid is read-only and pages through the rows by their position.
 */
public class VXTarnConnection {
    private final String componentObject;
    private final String method;

    /** A connection that names no component: a grid over it reports so. */
    public VXTarnConnection() {
        this("", "");
    }

    /** The component object of the page named {@code componentObject}, and its rows method. */
    public VXTarnConnection(String componentObject, String method) {
        this.componentObject = componentObject == null ? "" : componentObject;
        this.method = method == null ? "" : method;
    }

    public String getComponentObject() {
        return componentObject;
    }

    public String getMethod() {
        return method;
    }
}
