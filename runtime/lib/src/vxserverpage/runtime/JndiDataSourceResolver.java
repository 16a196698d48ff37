package vxserverpage.runtime;

import java.sql.SQLException;
import java.util.concurrent.ConcurrentHashMap;
import java.util.concurrent.ConcurrentMap;
import javax.naming.InitialContext;
import javax.naming.NamingException;
import javax.sql.DataSource;

/**
 * The data sources the container provides: the name {@code orders} is the resource
 * {@code java:comp/env/jdbc/orders} (Tomcat: a {@code <Resource name="jdbc/orders"
 * type="javax.sql.DataSource" .../>} of the site's context, with the container's connection pool).
 * A data source once found is kept for the application's life.
 */
public final class JndiDataSourceResolver implements DataSourceResolver {
    static final String PREFIX = "java:comp/env/jdbc/";

    private final ConcurrentMap<String, DataSource> found = new ConcurrentHashMap<>();

    @Override
    public DataSource dataSource(String name) throws SQLException {
        DataSource known = found.get(name);
        if (known != null) return known;
        Object bound;
        try {
            bound = new InitialContext().lookup(PREFIX + name);
        } catch (NamingException e) {
            throw new SQLException("the data source jdbc/" + name + " is not set up in the site's context ("
                    + e.getClass().getSimpleName() + ": " + e.getMessage() + ")", e);
        }
        if (!(bound instanceof DataSource dataSource)) {
            throw new SQLException("jdbc/" + name + " of the site's context is no javax.sql.DataSource");
        }
        found.putIfAbsent(name, dataSource);
        return dataSource;
    }
}
