package vxserverpage.runtime.grid;

import java.lang.reflect.InvocationTargetException;
import java.lang.reflect.Method;
import java.lang.reflect.Modifier;
import java.sql.ResultSet;
import java.sql.ResultSetMetaData;
import java.sql.SQLException;
import java.sql.Types;
import java.util.ArrayList;
import java.util.List;
import java.util.Map;
import vxserverpage.runtime.ServerEventModel;
import vxserverpage.runtime.VXTarnConnection;
import vxserverpage.runtime.VXTarnObjectClass;

/**
 * The rows a component object of the page returns from a method without arguments: a
 * {@link ResultSet} (read to its end, then closed) or a list of maps from column name to value.
 * The rows are read-only; their key is their position, so the grid pages through them by
 * position (the component returns all of them each time).
 */
final class ComponentRowSource implements RowSource {
    private final VXTarnConnection connection;

    ComponentRowSource(VXTarnConnection connection) {
        this.connection = connection;
    }

    @Override
    public String identity() {
        return "component " + connection.getComponentObject() + "." + connection.getMethod();
    }

    @Override
    public Reading open(ServerEventModel model) throws GridDatabaseError {
        String name = connection.getComponentObject();
        VXTarnObjectClass component = model.model().component(name);
        if (component == null) throw GridDatabaseError.of("The page has no component object " + name + ".");
        Object target = component.getVarValue();
        if (target == null) throw GridDatabaseError.of("The component object " + name + " is not there.");
        Object returned;
        try {
            returned = publicMethod(target.getClass(), connection.getMethod()).invoke(target);
        } catch (InvocationTargetException e) {
            Throwable cause = e.getCause();
            if (cause instanceof SQLException sql) throw GridDatabaseError.of(sql, "", GridDatabaseError.PRIMARY, 0);
            throw GridDatabaseError.of(name + "." + connection.getMethod() + "() failed: " + cause);
        } catch (ReflectiveOperationException e) {
            throw GridDatabaseError.of("The component object " + name + " has no public method " + connection.getMethod()
                    + "() without arguments.");
        }
        List<String> names = new ArrayList<>();
        List<Object[]> rows = new ArrayList<>();
        if (returned instanceof ResultSet result) {
            readResult(result, names, rows);
        } else if (returned instanceof Iterable<?> list) {
            readMaps(list, names, rows);
        } else {
            throw GridDatabaseError.of(name + "." + connection.getMethod() + "() returned "
                    + (returned == null ? "null" : returned.getClass().getName())
                    + "; a grid reads a java.sql.ResultSet or a list of maps.");
        }
        List<GridColumn> columns = new ArrayList<>();
        for (String column : names) columns.add(new GridColumn(column, Types.OTHER, false, false));
        return new ComponentReading(columns, rows);
    }

    private static void readResult(ResultSet result, List<String> names, List<Object[]> rows) throws GridDatabaseError {
        try (result) {
            ResultSetMetaData columns = result.getMetaData();
            for (int i = 1; i <= columns.getColumnCount(); i++) names.add(columns.getColumnLabel(i));
            while (result.next()) {
                Object[] row = new Object[names.size()];
                for (int i = 0; i < row.length; i++) row[i] = result.getString(i + 1);
                rows.add(row);
            }
        } catch (SQLException e) {
            throw GridDatabaseError.of(e, "", GridDatabaseError.PRIMARY, 0);
        }
    }

    private static void readMaps(Iterable<?> list, List<String> names, List<Object[]> rows) throws GridDatabaseError {
        for (Object entry : list) {
            if (!(entry instanceof Map<?, ?> map)) {
                throw GridDatabaseError.of("A row the component returned is no map but "
                        + (entry == null ? "null" : entry.getClass().getName()) + ".");
            }
            if (names.isEmpty()) map.keySet().forEach(key -> names.add(String.valueOf(key)));
            Object[] row = new Object[names.size()];
            for (int i = 0; i < row.length; i++) {
                Object value = map.get(names.get(i));
                row[i] = value == null ? null : GridValues.text(value);
            }
            rows.add(row);
        }
    }

    /** The method, taken from a public class or interface that declares it, so that it can be called. */
    private static Method publicMethod(Class<?> type, String name) throws NoSuchMethodException {
        Method method = type.getMethod(name);
        if (Modifier.isPublic(method.getDeclaringClass().getModifiers())) return method;
        for (Class<?> current = type; current != null; current = current.getSuperclass()) {
            for (Class<?> face : current.getInterfaces()) {
                if (!Modifier.isPublic(face.getModifiers())) continue;
                try {
                    return face.getMethod(name);
                } catch (NoSuchMethodException e) {
                    // not this interface
                }
            }
        }
        throw new NoSuchMethodException(name);
    }

    /** The rows in memory; a key is a row's position. */
    private record ComponentReading(List<GridColumn> columns, List<Object[]> rows) implements Reading {
        @Override
        public List<Object[]> read(KeyRange range, int limit) {
            int size = rows.size();
            int at = range.key().isEmpty() ? 0 : position(range.key().get(0));
            List<Object[]> slice = new ArrayList<>();
            switch (range.kind()) {
                case FIRST -> addRange(slice, 0, Math.min(size, limit));
                case AT_OR_AFTER -> addRange(slice, Math.min(at, size), Math.min(size, at + limit));
                case BEFORE -> {
                    for (int i = Math.min(at, size) - 1; i >= 0 && slice.size() < limit; i--) slice.add(withPosition(i));
                }
            }
            return slice;
        }

        private void addRange(List<Object[]> slice, int from, int to) {
            for (int i = from; i < to; i++) slice.add(withPosition(i));
        }

        /** The row's values, and its position after them (which keyOf reads; the grid shows only the columns). */
        private Object[] withPosition(int i) {
            Object[] row = java.util.Arrays.copyOf(rows.get(i), columns.size() + 1);
            row[columns.size()] = i;
            return row;
        }

        private static int position(String text) {
            try {
                return Math.max(0, Integer.parseInt(text));
            } catch (NumberFormatException e) {
                return 0;
            }
        }

        @Override
        public List<String> keyOf(Object[] row) {
            return List.of(String.valueOf(row[columns.size()]));
        }

        @Override
        public boolean writable() {
            return false;
        }

        @Override
        public void write(List<RowChange> changes) throws GridDatabaseError {
            throw GridDatabaseError.of("The rows of a component cannot be written.");
        }

        @Override
        public void close() {
        }
    }
}
