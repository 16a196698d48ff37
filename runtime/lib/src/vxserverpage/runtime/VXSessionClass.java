package vxserverpage.runtime;

import jakarta.servlet.http.HttpSession;
import java.io.Serializable;

/** The user's session, as author code reads and writes its values by name. */
public class VXSessionClass {
    private final HttpSession session;

    public VXSessionClass(HttpSession session) {
        this.session = session;
    }

    public HttpSession getSession() {
        return session;
    }

    /** The value under that name, or null. */
    public Object GetValue(String name) {
        return session == null ? null : session.getAttribute(name);
    }

    /**
     * Keeps the value under that name; null removes it.
     *
     * @throws IllegalArgumentException when the value is not Serializable (a session keeps nothing else)
     */
    public void SetValue(String name, Object value) {
        if (session == null) throw new IllegalStateException("the page has no session");
        if (value != null && !(value instanceof Serializable)) {
            throw new IllegalArgumentException("the session value " + name + " is not Serializable");
        }
        new HttpPageSession(session).set(name, (Serializable) value);
    }
}
