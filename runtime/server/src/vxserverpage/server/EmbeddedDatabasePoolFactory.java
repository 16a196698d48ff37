package vxserverpage.server;

import java.util.Hashtable;
import javax.naming.Context;
import javax.naming.Name;
import javax.naming.RefAddr;
import javax.naming.Reference;
import javax.naming.spi.ObjectFactory;
import org.h2.jdbcx.JdbcConnectionPool;
import org.h2.jdbcx.JdbcDataSource;

/**
 * Makes the site's {@code jdbc/default} when the site first looks it up: a pool of connections
 * to the embedded database (H2's own pool), as a container's pool is in a real deployment.
 * Opening an H2 session costs more than a page's query (and a new session parses every
 * statement again, where a kept one reuses what it parsed), so a connection given back is kept
 * for the next request. A connection given back is rolled back and set to auto-commit by the
 * pool, so no transaction outlives the request that began it.
 *
 * <p>The resource's properties: {@code url}, {@code user}, {@code password} and
 * {@code maxConnections} (the most open at once; a request beyond them waits for one).
 */
public final class EmbeddedDatabasePoolFactory implements ObjectFactory {
    @Override
    public Object getObjectInstance(Object object, Name name, Context nameCtx, Hashtable<?, ?> environment) {
        if (!(object instanceof Reference reference)) return null;
        JdbcDataSource database = new JdbcDataSource();
        database.setURL(text(reference, "url"));
        database.setUser(text(reference, "user"));
        database.setPassword(text(reference, "password"));
        JdbcConnectionPool pool = JdbcConnectionPool.create(database);
        String most = text(reference, "maxConnections");
        if (!most.isEmpty()) pool.setMaxConnections(Integer.parseInt(most));
        return pool;
    }

    private static String text(Reference reference, String property) {
        RefAddr address = reference.get(property);
        Object content = address == null ? null : address.getContent();
        return content == null ? "" : content.toString();
    }
}
