package vxserverpage.runtime;

/** A page state that the browser sent back does not verify; the message says why, for the server's log. */
public class PageStateException extends Exception {
    private static final long serialVersionUID = 1L;

    public PageStateException(String message) {
        super(message);
    }
}
