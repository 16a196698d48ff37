package vxserverpage.runtime;

/**
 * An error in the page author's code that knows where in that code it happened: the handler
 * (in the event model's words, "control quantityBox Validate" or "page FirstTime") and the line
 * of its script. A script page's front end throws it for its script's errors, so that ServerError
 * and the error page name the line as well as the step.
 */
public class AuthorCodeException extends RuntimeException {
    private static final long serialVersionUID = 1L;

    private final String kind;
    private final String handler;
    private final int line;

    /**
     * @param kind what went wrong, as the author's language names it ("ReferenceError")
     * @param message what the language says about it
     * @param handler the handler the line belongs to, or the page's own code ("page script")
     * @param line the line in that handler's script, from 1; 0 when it is not known
     */
    public AuthorCodeException(String kind, String message, String handler, int line, Throwable cause) {
        super(message, cause);
        this.kind = kind;
        this.handler = handler;
        this.line = line;
    }

    public String kind() {
        return kind;
    }

    public String handler() {
        return handler;
    }

    public int line() {
        return line;
    }

    /** The place for a step's location: the line alone when the step is that handler, else the handler and its line. */
    public String placeIn(String location) {
        if (line <= 0) return handler.equals(location) ? location : location + " (" + handler + ")";
        return handler.equals(location) ? location + ", line " + line : location + " (" + handler + ", line " + line + ")";
    }
}
