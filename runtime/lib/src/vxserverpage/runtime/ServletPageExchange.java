package vxserverpage.runtime;

import jakarta.servlet.ServletContext;
import jakarta.servlet.http.HttpServletRequest;
import jakarta.servlet.http.HttpServletResponse;
import jakarta.servlet.http.HttpSession;
import jakarta.servlet.jsp.JspWriter;
import java.io.IOException;
import java.io.Writer;

/**
 * One request of a servlet container as the event model sees it. The page's own writer (a
 * JSP page's {@code out}) answers for the page; what it buffered is dropped when the request is
 * answered otherwise.
 */
public final class ServletPageExchange implements PageExchange {
    private final HttpServletRequest request;
    private final HttpServletResponse response;
    private final Writer out;
    private final ServletContext application;
    private final HttpSession givenSession;
    private PageSession session;

    /**
     * @param session the session the page was given, or null to take the request's (made when first asked for)
     */
    public ServletPageExchange(HttpServletRequest request, HttpServletResponse response, Writer out,
            ServletContext application, HttpSession session) {
        this.request = request;
        this.response = response;
        this.out = out;
        this.application = application;
        this.givenSession = session;
    }

    @Override
    public String parameter(String name) {
        return request.getParameter(name);
    }

    @Override
    public PageSession session() {
        if (session == null) session = new HttpPageSession(givenSession != null ? givenSession : request.getSession(true));
        return session;
    }

    @Override
    public void redirect(String location) throws IOException {
        dropBufferedPage();
        response.sendRedirect(location);
    }

    @Override
    public void sendPage(int status, String html) throws IOException {
        dropBufferedPage();
        if (!response.isCommitted()) {
            response.setStatus(status);
            if (response.getContentType() == null) response.setContentType("text/html;charset=UTF-8");
        }
        out.write(html);
    }

    @Override
    public void log(String message, Throwable error) {
        if (application == null) return;
        if (error != null) {
            application.log(message, error);
        } else {
            application.log(message);
        }
    }

    private void dropBufferedPage() throws IOException {
        if (out instanceof JspWriter page) page.clearBuffer();
    }
}
