package vxserverpage.runtime;

import java.sql.Connection;
import java.sql.ResultSet;
import java.sql.SQLException;
import java.sql.Statement;
import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.atomic.AtomicInteger;
import org.h2.jdbcx.JdbcDataSource;

/**
 * An H2 database in memory for one test, as the site's default data source: the order lines
 * table with five rows, and whatever else a test adds. It lives until it is closed.
 */
public final class GridDatabase implements AutoCloseable {
    private static final AtomicInteger NEXT = new AtomicInteger();

    public final JdbcDataSource dataSource = new JdbcDataSource();
    private final Connection keptOpen;

    public GridDatabase() throws SQLException {
        dataSource.setURL("jdbc:h2:mem:grid" + NEXT.incrementAndGet());
        dataSource.setUser("test");
        dataSource.setPassword("");
        keptOpen = dataSource.getConnection();
        run("CREATE TABLE ORDER_LINES (LINE_ID INT PRIMARY KEY, PRODUCT VARCHAR(100) NOT NULL,"
                + " QUANTITY INT NOT NULL CHECK (QUANTITY > 0), NOTE VARCHAR(200))",
                "INSERT INTO ORDER_LINES VALUES (1, 'Small box', 2, NULL), (2, 'Medium box', 1, 'fragile'),"
                        + " (3, 'Large box', 4, NULL), (4, 'Tape', 10, NULL), (5, 'Labels', 50, NULL)");
    }

    /** Settings whose data source "default" is this database; any other name has none. */
    RuntimeSettings settings() {
        return new RuntimeSettings(new PageStateSigner(ServerEventModelTest.KEY), new ClassComponentResolver(),
                new ElExpressionEvaluator(), name -> {
                    if (!VXConnectionParmsClass.DEFAULT_DATA_SOURCE.equals(name)) {
                        throw new SQLException("the data source jdbc/" + name + " is not set up");
                    }
                    return dataSource;
                });
    }

    public void run(String... statements) throws SQLException {
        try (Statement statement = keptOpen.createStatement()) {
            for (String sql : statements) statement.execute(sql);
        }
    }

    /** The rows of a query, each as the texts of its values ("null" for NULL). */
    public List<List<String>> rows(String query) throws SQLException {
        List<List<String>> rows = new ArrayList<>();
        try (Statement statement = keptOpen.createStatement(); ResultSet result = statement.executeQuery(query)) {
            int columns = result.getMetaData().getColumnCount();
            while (result.next()) {
                List<String> row = new ArrayList<>();
                for (int c = 1; c <= columns; c++) row.add(String.valueOf(result.getString(c)));
                rows.add(row);
            }
        }
        return rows;
    }

    @Override
    public void close() throws SQLException {
        keptOpen.close();
    }
}
