package vxserverpage.server;

import jakarta.servlet.Servlet;
import jakarta.servlet.ServletException;
import java.io.IOException;
import java.lang.reflect.Field;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.attribute.BasicFileAttributes;
import java.util.Map;
import java.util.concurrent.ConcurrentHashMap;
import org.apache.catalina.WebResourceRoot;
import org.apache.catalina.Wrapper;
import org.apache.catalina.connector.Request;
import org.apache.catalina.connector.Response;
import org.apache.catalina.valves.ValveBase;
import org.apache.jasper.compiler.JspRuntimeContext;
import org.apache.jasper.servlet.JspServlet;
import org.apache.jasper.servlet.JspServletWrapper;

/**
 * Serves a JSP page that vxsp built again fresh, without Jasper checking every page's files
 * under the page's lock on every request.
 *
 * <p>Jasper runs in development mode with a modification test interval of
 * {@value #INTERVAL_SECONDS} seconds: within it a request of a page runs the page's class as it
 * stands. Before each request of a JSP page this valve reads the page file's modification time
 * and size (one look at the file, no lock). From the request that finds them changed, and for
 * as long as Tomcat may still give Jasper the file's times as they were (its resource cache
 * keeps them for the context's cache TTL), it ends the page's interval on every request, so
 * Jasper checks the page on each of them and compiles it again as soon as it sees the change,
 * as it did when it checked every request. A file the valve does not see requested (a page
 * another page includes) is checked when its interval is over.
 */
final class ChangedPageCheck extends ValveBase {
    /** Jasper's own check of a page and what it includes, when the valve has not asked for one sooner. */
    static final int INTERVAL_SECONDS = 2;

    /** What the valve saw of a page's file, and when it saw the file change (0: not since the first look). */
    private record Stamp(long modified, long size, long changedAt) {
        boolean sameFile(BasicFileAttributes file) {
            return modified == file.lastModifiedTime().toMillis() && size == file.size();
        }

        static Stamp of(BasicFileAttributes file, long changedAt) {
            return new Stamp(file.lastModifiedTime().toMillis(), file.size(), changedAt);
        }
    }

    /** Jasper's table of its compiled pages, which it keeps to itself; null when this Jasper has none by that name. */
    private static final Field RUNTIME_CONTEXT = runtimeContextField();

    private final Wrapper jsp;
    private final Map<String, Stamp> seen = new ConcurrentHashMap<>();

    ChangedPageCheck(Wrapper jsp) {
        super(true);
        this.jsp = jsp;
    }

    /** Whether this Jasper's pages can be reached to be checked at once; when not, Jasper must check every request. */
    static boolean available() {
        return RUNTIME_CONTEXT != null;
    }

    @Override
    public void invoke(Request request, Response response) throws IOException, ServletException {
        if (request.getWrapper() == jsp) check(request);
        getNext().invoke(request, response);
    }

    private void check(Request request) {
        String uri = request.getServletPath();
        if (request.getPathInfo() != null) uri += request.getPathInfo();
        String real = request.getServletContext().getRealPath(uri);
        if (real == null) return;
        BasicFileAttributes file;
        try {
            file = Files.readAttributes(Path.of(real), BasicFileAttributes.class);
        } catch (IOException | RuntimeException e) {
            seen.remove(uri);  // no page there (now): Jasper answers that itself
            return;
        }
        long now = System.currentTimeMillis();
        Stamp before = seen.get(uri);
        if (before == null) {
            seen.put(uri, Stamp.of(file, 0));
            return;
        }
        if (!before.sameFile(file)) {
            before = Stamp.of(file, now);
            seen.put(uri, before);
        }
        if (before.changedAt() != 0 && now - before.changedAt() <= freshWindow(request)) checkNow(uri);
    }

    /** How long after a change Jasper is asked to check the page on every request: the resource cache's TTL and a second. */
    private static long freshWindow(Request request) {
        WebResourceRoot resources = request.getContext().getResources();
        return (resources != null ? resources.getCacheTtl() : 0) + 1000;
    }

    /** Ends the page's modification test interval, so that Jasper checks it on this request. */
    private void checkNow(String uri) {
        Servlet servlet = jsp instanceof org.apache.catalina.core.StandardWrapper standard ? standard.getServlet() : null;
        if (!(servlet instanceof JspServlet jasper)) return;
        try {
            JspRuntimeContext pages = (JspRuntimeContext) RUNTIME_CONTEXT.get(jasper);
            JspServletWrapper page = pages == null ? null : pages.getWrapper(uri);
            if (page != null) page.setLastModificationTest(0);
        } catch (IllegalAccessException | RuntimeException e) {
            containerLog.warn("the page " + uri + " may be served as it was before it changed: " + e);
        }
    }

    private static Field runtimeContextField() {
        try {
            Field field = JspServlet.class.getDeclaredField("rctxt");
            if (field.getType() != JspRuntimeContext.class) return null;
            field.setAccessible(true);
            return field;
        } catch (NoSuchFieldException | RuntimeException e) {
            return null;
        }
    }
}
