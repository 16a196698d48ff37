package vxserverpage.runtime.script;

import jakarta.servlet.ServletContext;
import jakarta.servlet.http.HttpServlet;
import jakarta.servlet.http.HttpServletRequest;
import jakarta.servlet.http.HttpServletResponse;
import java.io.IOException;
import java.io.PrintWriter;
import java.nio.file.NoSuchFileException;
import java.nio.file.Path;
import vxserverpage.runtime.AuthorCodeException;
import vxserverpage.runtime.ErrorPage;
import vxserverpage.runtime.RuntimeSettings;
import vxserverpage.runtime.ServletPageExchange;
import vxserverpage.runtime.VXDocumentClass;
import vxserverpage.runtime.VXServerClass;

/**
 * Serves the server JavaScript pages ({@code *.zhtml}, written by {@code vxsp build --target js})
 * of a web application; the runtime jar's web fragment maps it. Each page is compiled once (and
 * again when its file changes) and run per request on the same server event model as the JSP
 * pages. A page that does not compile, or whose script fails outside the model's steps, is
 * answered with a plain error page (HTTP 500) that names the page and the place.
 */
public final class ServerScriptServlet extends HttpServlet {
    private static final long serialVersionUID = 1L;

    private transient ScriptEnvironment environment;
    private transient ScriptPageCache pages;

    @Override
    public void init() {
        ServletContext context = getServletContext();
        environment = new ScriptEnvironment(new PageClassShutter(PageClassShutter.siteClassesOf(context)));
        pages = new ScriptPageCache(environment);
    }

    @Override
    protected void doGet(HttpServletRequest request, HttpServletResponse response) throws IOException {
        serve(request, response);
    }

    @Override
    protected void doPost(HttpServletRequest request, HttpServletResponse response) throws IOException {
        serve(request, response);
    }

    private void serve(HttpServletRequest request, HttpServletResponse response) throws IOException {
        ServletContext context = getServletContext();
        String path = request.getServletPath();
        String realPath = context.getRealPath(path);
        String pageName = path.substring(1);
        if (realPath == null) {
            context.log("server JavaScript page " + path + ": the web application is not unpacked, so the page cannot be read");
            response.sendError(HttpServletResponse.SC_NOT_FOUND);
            return;
        }
        CompiledScriptPage page;
        try {
            page = pages.page(Path.of(realPath), pageName);
        } catch (NoSuchFileException e) {
            response.sendError(HttpServletResponse.SC_NOT_FOUND);
            return;
        } catch (PageTemplateException e) {
            context.log("server JavaScript page " + path + " does not compile: " + e.getMessage());
            sendPage(response, ErrorPage.compileError(pageName, e.place(), e.reason()));
            return;
        }
        request.setCharacterEncoding(page.charset().name());
        response.setContentType("text/html;charset=" + page.charset().name());
        RuntimeSettings settings;
        try {
            settings = RuntimeSettings.of(context);
        } catch (IllegalStateException e) {
            context.log("page " + pageName + ": " + e.getMessage());
            sendPage(response, ErrorPage.serverError(pageName, "the runtime's settings", e, false));
            return;
        }
        PrintWriter out = response.getWriter();
        ServletPageExchange exchange = new ServletPageExchange(request, response, out, context, null);
        try {
            page.run(exchange, out, settings, new VXServerClass(new VXDocumentClass(request, response, out, context)));
        } catch (AuthorCodeException e) {
            context.log("page " + pageName + ": " + e.placeIn(pageName) + ": " + e.kind() + ": " + e.getMessage(), e);
            if (!response.isCommitted()) sendPage(response, ErrorPage.serverError(pageName, e.placeIn(pageName), e, false));
        } catch (RuntimeException e) {
            context.log("page " + pageName + ": the request failed", e);
            if (!response.isCommitted()) sendPage(response, ErrorPage.serverError(pageName, "the page's runtime", e, false));
        }
    }

    private static void sendPage(HttpServletResponse response, String html) throws IOException {
        response.resetBuffer();
        response.setStatus(HttpServletResponse.SC_INTERNAL_SERVER_ERROR);
        response.setContentType("text/html;charset=UTF-8");
        response.getWriter().write(html);
    }
}
