package vxserverpage.runtime;

/** A component could not be resolved; the message says why and never holds the password. */
public class ComponentException extends Exception {
    private static final long serialVersionUID = 1L;

    public ComponentException(String message) {
        super(message);
    }

    public ComponentException(String message, Throwable cause) {
        super(message, cause);
    }
}
