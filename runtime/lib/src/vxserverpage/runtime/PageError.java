package vxserverpage.runtime;

/**
 * An error reported on a page: where it happened (a control, an event, a binding), what kind
 * of failure it is, and the message for the user.
 */
public record PageError(String location, String cause, String message) {
    public PageError {
        location = location == null ? "" : location;
        cause = cause == null ? "" : cause;
        message = message == null ? "" : message;
    }

    /** The error as one line of plain text: "location: cause: message", leaving out empty parts. */
    public String text() {
        StringBuilder out = new StringBuilder();
        for (String part : new String[] {location, cause, message}) {
            if (part.isEmpty()) continue;
            if (out.length() > 0) out.append(": ");
            out.append(part);
        }
        return out.toString();
    }
}
