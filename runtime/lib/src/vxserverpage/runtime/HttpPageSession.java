package vxserverpage.runtime;

import jakarta.servlet.http.HttpSession;
import java.io.Serializable;

/** The values of the user's HTTP session; the container keeps, persists or replicates them. */
public final class HttpPageSession implements PageSession {
    private final HttpSession session;

    public HttpPageSession(HttpSession session) {
        this.session = session;
    }

    @Override
    public Object get(String name) {
        return session.getAttribute(name);
    }

    @Override
    public void set(String name, Serializable value) {
        if (value == null) {
            session.removeAttribute(name);
        } else {
            session.setAttribute(name, value);
        }
    }
}
