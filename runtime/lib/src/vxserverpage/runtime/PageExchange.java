package vxserverpage.runtime;

import java.io.IOException;

/**
 * What the event model needs of one request and its answer, apart from the page it renders.
 * {@link ServletPageExchange} gives it over the servlet API; tests give it over memory.
 */
public interface PageExchange {
    /** The request parameter of that name (query or form), or null when the request has none. */
    String parameter(String name);

    /** The user's session, made when it is first asked for. */
    PageSession session();

    /** Answers the request with a redirect to the location (relative locations against the request's URL). */
    void redirect(String location) throws IOException;

    /** Answers the request with this status and a whole HTML page instead of the page's own. */
    void sendPage(int status, String html) throws IOException;

    /** Writes a message and, when given, an exception to the server's log. */
    void log(String message, Throwable error);
}
