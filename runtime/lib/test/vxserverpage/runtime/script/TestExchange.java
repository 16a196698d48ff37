package vxserverpage.runtime.script;

import java.io.Serializable;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import vxserverpage.runtime.PageExchange;
import vxserverpage.runtime.PageSession;

/** One request in memory: its parameters, the user's session, and how it was answered. */
final class TestExchange implements PageExchange {
    /** A user's session, as a container keeps it. */
    static final class Session implements PageSession {
        final Map<String, Serializable> values = new HashMap<>();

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
    }

    final Map<String, String> parameters = new LinkedHashMap<>();
    final Session session;
    final List<String> log = new ArrayList<>();
    String redirectedTo;
    int status = 200;
    String sentPage;

    TestExchange(Session session) {
        this.session = session;
    }

    TestExchange with(String name, String value) {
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
