package vxserverpage.runtime;

import java.sql.SQLException;
import javax.sql.DataSource;

/**
 * Finds the JDBC data source that a Tabula object's connection parameters name. The application's
 * resolver is a runtime setting ({@link RuntimeSettings}); the default, {@link JndiDataSourceResolver},
 * takes the container's {@code java:comp/env/jdbc/NAME}.
 */
public interface DataSourceResolver {
    /**
     * The data source of that name.
     *
     * @throws SQLException when there is none; its message names the data source and never a credential
     */
    DataSource dataSource(String name) throws SQLException;
}
