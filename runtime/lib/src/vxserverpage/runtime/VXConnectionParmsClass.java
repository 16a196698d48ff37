package vxserverpage.runtime;

/**
 * The database a Tabula object reads and writes: a JDBC data source that the application's
 * container provides by name ({@code java:comp/env/jdbc/NAME} by default, see
 * {@link DataSourceResolver}). Its URL, user and password are the container's settings, so no
 * credential stands in a page. Without a name (or without parameters at all) the grid uses the
 * site's default data source, {@value #DEFAULT_DATA_SOURCE}; {@code vxsp run} provides it as an
 * embedded database in its work folder.
 */
public class VXConnectionParmsClass {
    public static final String DEFAULT_DATA_SOURCE = "default";

    private final String dataSourceName;

    /** The site's default data source. */
    public VXConnectionParmsClass() {
        this(DEFAULT_DATA_SOURCE);
    }

    public VXConnectionParmsClass(String dataSourceName) {
        this.dataSourceName = dataSourceName == null || dataSourceName.isBlank() ? DEFAULT_DATA_SOURCE
                : dataSourceName.strip();
    }

    public String getDataSourceName() {
        return dataSourceName;
    }
}
