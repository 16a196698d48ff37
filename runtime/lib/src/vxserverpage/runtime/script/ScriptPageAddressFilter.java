package vxserverpage.runtime.script;

import jakarta.servlet.FilterChain;
import jakarta.servlet.ServletException;
import jakarta.servlet.http.HttpFilter;
import jakarta.servlet.http.HttpServletRequest;
import jakarta.servlet.http.HttpServletResponse;
import java.io.IOException;

/**
 * Lets a site built as server JavaScript answer the JSP addresses its pages were written with:
 * a request for {@code NAME.jsp} where the application has no such file but has
 * {@code NAME.zhtml} is served by that page, at the address the browser asked for. So the
 * source pages' links, form actions, destinations and redirects ({@code HREF="catalog.jsp"},
 * {@code VXDESTINATION="confirm.jsp"}) work unchanged whichever target the site was built for;
 * an existing JSP page always answers its own address.
 */
public final class ScriptPageAddressFilter extends HttpFilter {
    private static final long serialVersionUID = 1L;

    @Override
    protected void doFilter(HttpServletRequest request, HttpServletResponse response, FilterChain chain)
            throws IOException, ServletException {
        String path = request.getServletPath();
        if (path.endsWith(".jsp") && getServletContext().getResource(path) == null) {
            String scriptPage = path.substring(0, path.length() - ".jsp".length()) + ".zhtml";
            if (getServletContext().getResource(scriptPage) != null) {
                request.getRequestDispatcher(scriptPage).forward(request, response);
                return;
            }
        }
        chain.doFilter(request, response);
    }
}
