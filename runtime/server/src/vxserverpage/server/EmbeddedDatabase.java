package vxserverpage.server;

import java.io.IOException;
import java.io.Reader;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.sql.Connection;
import java.sql.SQLException;
import org.apache.catalina.Context;
import org.apache.tomcat.util.descriptor.web.ContextResource;
import org.h2.jdbcx.JdbcConnectionPool;
import org.h2.jdbcx.JdbcDataSource;
import org.h2.tools.RunScript;

/**
 * The site's default database while `vxsp run` serves it: an H2 database in a file of the work
 * folder, opened only inside this server (H2 embedded, no network port), given to the site as
 * its data source {@code jdbc/default}. The first start of a site folder that has
 * {@value #SCHEMA_SCRIPT} runs that script on the new database (its tables and their rows); a
 * database already there is left as it is, so what the site wrote survives a restart.
 */
final class EmbeddedDatabase {
    static final String SCHEMA_SCRIPT = "WEB-INF/database.sql";
    static final String RESOURCE_NAME = "jdbc/default";
    /** The database's files: site.mv.db (and a lock file while it is open). */
    private static final String NAME = "site";
    /** The local user; the database is a file of the work folder, reached only by this process. */
    private static final String USER = "site";
    /** The most connections open at once: more than the server's requests that read at a time on a small machine. */
    private static final int POOL_SIZE = 20;

    private final String url;

    private EmbeddedDatabase(Path folder) {
        // Kept open for the server's life rather than closed with the last connection of a request.
        this.url = "jdbc:h2:file:" + folder.resolve(NAME).toAbsolutePath() + ";DB_CLOSE_DELAY=-1";
    }

    /**
     * Opens (and on the first start creates) the database in {@code work/database}. {@code site}
     * is the site folder, or null when a WAR is served (its script is then not run).
     */
    static EmbeddedDatabase open(Path work, Path site) throws LaunchFailure {
        Path folder = work.resolve("database");
        boolean created = !Files.exists(folder.resolve(NAME + ".mv.db"));
        try {
            Files.createDirectories(folder);
        } catch (IOException e) {
            throw new LaunchFailure(LaunchFailure.FAILURE, "cannot make " + folder + ": " + e.getMessage(), e);
        }
        EmbeddedDatabase database = new EmbeddedDatabase(folder);
        try (Connection connection = database.dataSource().getConnection()) {
            Path script = site == null ? null : site.resolve(SCHEMA_SCRIPT);
            if (created && script != null && Files.isRegularFile(script)) database.runScript(connection, script);
        } catch (SQLException e) {
            throw new LaunchFailure(LaunchFailure.FAILURE, "the site's database in " + folder + " did not open: "
                    + e.getMessage(), e);
        }
        return database;
    }

    private void runScript(Connection connection, Path script) throws LaunchFailure, SQLException {
        try (Reader reader = Files.newBufferedReader(script, StandardCharsets.UTF_8)) {
            connection.setAutoCommit(false);
            RunScript.execute(connection, reader);
            connection.commit();
        } catch (SQLException e) {
            connection.rollback();
            throw LaunchFailure.badInput(script + ": " + e.getMessage());
        } catch (IOException e) {
            throw LaunchFailure.badInput("cannot read " + script + ": " + e.getMessage());
        }
    }

    private JdbcDataSource dataSource() {
        JdbcDataSource dataSource = new JdbcDataSource();
        dataSource.setURL(url);
        dataSource.setUser(USER);
        dataSource.setPassword("");
        return dataSource;
    }

    /**
     * Declares the database as the site's {@code jdbc/default}, a pool of its connections
     * ({@link EmbeddedDatabasePoolFactory}), closed when the site stops; the server must have
     * naming enabled.
     */
    void declareIn(Context context) {
        ContextResource resource = new ContextResource();
        resource.setName(RESOURCE_NAME);
        resource.setType(JdbcConnectionPool.class.getName());
        resource.setAuth("Container");
        resource.setSingleton(true);
        resource.setCloseMethod("dispose");
        resource.setProperty("factory", EmbeddedDatabasePoolFactory.class.getName());
        resource.setProperty("url", url);
        resource.setProperty("user", USER);
        resource.setProperty("password", "");
        resource.setProperty("maxConnections", Integer.toString(POOL_SIZE));
        context.getNamingResources().addResource(resource);
    }
}
