package vxserverpage.server;

import java.io.ByteArrayInputStream;
import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.ObjectInputStream;
import java.io.ObjectOutputStream;
import java.util.ArrayList;
import java.util.Collections;
import java.util.List;
import org.apache.catalina.Context;
import org.apache.catalina.Session;
import org.apache.catalina.util.CustomObjectInputStream;

/**
 * Serialises every live session of a site and reads it back with the site's class loader, as a
 * replicating cluster or a store that moves sessions between machines would: whatever a session
 * keeps must survive that, or the site cannot scale past one machine. The server runs it when it
 * stops, and reports the sessions, their state's size and each attribute that failed (by name and
 * class; values and session ids are never shown).
 */
final class SessionCheck {
    /** What the check found. */
    record Result(int sessions, long bytes, List<String> failures) {
        String summary() {
            String size = sessions == 0 ? "" : String.format(", %,d bytes of state in all, %,d bytes a session",
                    bytes, bytes / sessions);
            return "sessions at stop: " + sessions + " serialised and read back" + size
                    + (failures.isEmpty() ? "" : "; " + failures.size() + " failed");
        }
    }

    private SessionCheck() {
    }

    static Result run(Context context) {
        ClassLoader loader = context.getLoader() != null ? context.getLoader().getClassLoader()
                : SessionCheck.class.getClassLoader();
        Session[] sessions = context.getManager().findSessions();
        long bytes = 0;
        List<String> failures = new ArrayList<>();
        int checked = 0;
        for (Session session : sessions) {
            if (!session.isValid()) {
                continue;
            }
            checked++;
            List<String> names;
            try {
                names = Collections.list(session.getSession().getAttributeNames());
            } catch (IllegalStateException invalidatedMeanwhile) {
                continue;
            }
            for (String name : names) {
                Object value;
                try {
                    value = session.getSession().getAttribute(name);
                } catch (IllegalStateException invalidatedMeanwhile) {
                    break;
                }
                try {
                    bytes += roundTrip(name, value, loader);
                } catch (IOException | ClassNotFoundException | RuntimeException e) {
                    failures.add("session " + checked + " of " + sessions.length + ": attribute '" + name + "' ("
                            + (value == null ? "null" : value.getClass().getName()) + ") does not serialise: " + e);
                }
            }
        }
        return new Result(checked, bytes, failures);
    }

    /** Writes one attribute as a session store does and reads it back; answers its size in bytes. */
    private static int roundTrip(String name, Object value, ClassLoader loader) throws IOException, ClassNotFoundException {
        ByteArrayOutputStream buffer = new ByteArrayOutputStream();
        try (ObjectOutputStream out = new ObjectOutputStream(buffer)) {
            out.writeObject(name);
            out.writeObject(value);
        }
        try (ObjectInputStream in = new CustomObjectInputStream(new ByteArrayInputStream(buffer.toByteArray()), loader)) {
            in.readObject();
            in.readObject();
        }
        return buffer.size();
    }
}
