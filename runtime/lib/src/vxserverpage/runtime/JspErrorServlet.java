package vxserverpage.runtime;

import jakarta.servlet.RequestDispatcher;
import jakarta.servlet.http.HttpServlet;
import jakarta.servlet.http.HttpServletRequest;
import jakarta.servlet.http.HttpServletResponse;
import java.io.IOException;
import java.io.InputStream;
import java.nio.charset.StandardCharsets;
import java.util.regex.Matcher;
import java.util.regex.Pattern;

/**
 * The error page of a JSP page that the container could not compile or run outside the event
 * model (the runtime jar's web fragment names it for Jasper's exceptions). Like a server
 * JavaScript page's, it names the page, and the place: for a line of an event handler's script,
 * the control, the event and the line in the author's script (found by the generator's marker
 * comments); for a compile error also what the compiler says. Never a stack trace.
 */
public final class JspErrorServlet extends HttpServlet {
    private static final long serialVersionUID = 1L;
    private static final Pattern COMPILE_ERROR =
            Pattern.compile("An error occurred at line: \\[(\\d+)\\] in the jsp file: \\[([^\\]]+)\\]\\R([^\\r\\n]*)");
    private static final Pattern RUN_ERROR = Pattern.compile("An exception occurred processing \\[([^\\]]+)\\] at line \\[(\\d+)\\]");

    @Override
    protected void service(HttpServletRequest request, HttpServletResponse response) throws IOException {
        Object error = request.getAttribute(RequestDispatcher.ERROR_EXCEPTION);
        String message = error instanceof Throwable thrown && thrown.getMessage() != null ? thrown.getMessage() : "";
        String html;
        Matcher compile = COMPILE_ERROR.matcher(message);
        Matcher run = RUN_ERROR.matcher(message);
        if (compile.find()) {
            String page = compile.group(2);
            html = ErrorPage.compileError(page.substring(1), place(page, Integer.parseInt(compile.group(1))),
                    compile.group(3).strip());
        } else if (run.find()) {
            String page = run.group(1);
            html = ErrorPage.serverError(page.substring(1), place(page, Integer.parseInt(run.group(2))), null, false);
        } else {
            Object uri = request.getAttribute(RequestDispatcher.ERROR_REQUEST_URI);
            html = ErrorPage.serverError(uri == null ? "" : String.valueOf(uri), "the page", null, false);
        }
        response.setStatus(HttpServletResponse.SC_INTERNAL_SERVER_ERROR);
        response.setContentType("text/html;charset=UTF-8");
        response.getWriter().write(html);
    }

    /** The handler and line of its script when the page's line is in one, else the page's line. */
    private String place(String page, int line) throws IOException {
        try (InputStream source = getServletContext().getResourceAsStream(page)) {
            if (source != null) {
                String[] lines = new String(source.readAllBytes(), StandardCharsets.ISO_8859_1).split("\r\n|\r|\n", -1);
                EventHandlerLines.Place place = EventHandlerLines.find(lines, line);
                if (place != null) return place.handler() + ", line " + place.line() + " (line " + line + " of the page)";
            }
        }
        return "line " + line;
    }
}
