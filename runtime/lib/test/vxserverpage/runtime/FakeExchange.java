package vxserverpage.runtime;

import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.ObjectOutputStream;
import java.io.Serializable;
import java.util.HashMap;
import java.util.LinkedHashMap;
import java.util.Map;

/** One request in memory: its parameters, the user's session, and how it was answered. */
final class FakeExchange implements PageExchange {
    /** A user's session: a map of values, as a container keeps them. */
    static final class Session implements PageSession {
        // Requests of one session may run at once, as a container's session allows.
        final Map<String, Serializable> values = new java.util.concurrent.ConcurrentHashMap<>();

        @Override
        public Object get(String name) {
            return values.get(name);
        }

        @Override
        public void set(String name, Serializable value) {
            if (value == null) {
                values.remove(name);
            } else {
                values.put(name, value);
            }
        }

        /** The session as a container persists it: every value through Java serialization. */
        byte[] serialize() throws IOException {
            ByteArrayOutputStream bytes = new ByteArrayOutputStream();
            try (ObjectOutputStream out = new ObjectOutputStream(bytes)) {
                out.writeObject(new HashMap<>(values));
            }
            return bytes.toByteArray();
        }
    }

    final Map<String, String> parameters = new LinkedHashMap<>();
    final Session session;
    String redirectedTo;
    int status = 200;
    String sentPage;

    FakeExchange(Session session) {
        this.session = session;
    }

    FakeExchange with(String name, String value) {
        parameters.put(name, value);
        return this;
    }

    @Override
    public String parameter(String name) {
        return parameters.get(name);
    }

    @Override
    public PageSession session() {
        return session;
    }

    @Override
    public void redirect(String location) {
        redirectedTo = location;
    }

    @Override
    public void sendPage(int status, String html) {
        this.status = status;
        this.sentPage = html;
    }

    @Override
    public void log(String message, Throwable error) {
    }
}
