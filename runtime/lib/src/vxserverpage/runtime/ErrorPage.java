package vxserverpage.runtime;

import java.io.PrintWriter;
import java.io.StringWriter;

/**
 * The plain pages that answer a request in place of the page: a server error (author code
 * threw and ServerError did not handle it) and a refused page state. Without the page's trace
 * they name the page and where the error happened, never the exception or a stack trace.
 */
public final class ErrorPage {
    private ErrorPage() {
    }

    public static String serverError(String pageName, String location, Throwable error, boolean trace) {
        StringBuilder body = new StringBuilder();
        body.append("<h1>Server error</h1>\r\n<p>The page ").append(quoted(pageName))
                .append(" could not be shown: an error occurred in ").append(Escaping.forHtmlText(location))
                .append(".</p>\r\n");
        if (trace && error != null) {
            StringWriter stack = new StringWriter();
            error.printStackTrace(new PrintWriter(stack));
            body.append("<pre>").append(Escaping.forHtmlText(stack.toString())).append("</pre>\r\n");
        }
        return page("Server error", body.toString());
    }

    public static String stateRefused(String pageName) {
        return page("Page state refused", "<h1>Page state refused</h1>\r\n<p>The form sent to the page "
                + quoted(pageName) + " carried a page state that does not verify: it was changed after the page"
                + " was sent, or it was made for another page or by another server. Nothing was done;"
                + " load the page again.</p>\r\n");
    }

    private static String quoted(String pageName) {
        return "<b>" + Escaping.forHtmlText(pageName) + "</b>";
    }

    private static String page(String title, String body) {
        return "<!DOCTYPE html>\r\n<html><head><meta charset=\"utf-8\"><title>" + title + "</title></head>\r\n<body>\r\n"
                + body + "</body></html>\r\n";
    }
}
