package vxserverpage.runtime;

import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.ObjectOutputStream;
import java.io.Serializable;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;

/** One request in memory: its parameters, the user's session, and how it was answered (the tests of both front ends use it). */
public final class FakeExchange implements PageExchange {
    /** A user's session: a map of values, as a container keeps them. */
    public static final class Session implements PageSession {
        // Requests of one session may run at once, as a container's session allows.
        public final Map<String, Serializable> values = new java.util.concurrent.ConcurrentHashMap<>();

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

    public final Map<String, String> parameters = new LinkedHashMap<>();
    public final Session session;
    /** The messages the runtime logged, in order. */
    public final List<String> log = new ArrayList<>();
    public String redirectedTo;
    public int status = 200;
    public String sentPage;

    public FakeExchange(Session session) {
        this.session = session;
    }

    public FakeExchange with(String name, String value) {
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
        log.add(message);
    }
}
