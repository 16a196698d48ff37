package vxserverpage.runtime;

import jakarta.servlet.ServletContext;
import jakarta.servlet.http.HttpServletRequest;
import jakarta.servlet.http.HttpServletResponse;
import java.io.Writer;

/** The request, its response, the page's writer and the application of one request. */
public class VXDocumentClass {
    private final HttpServletRequest request;
    private final HttpServletResponse response;
    private final Writer out;
    private final ServletContext application;

    public VXDocumentClass(HttpServletRequest request, HttpServletResponse response, Writer out,
            ServletContext application) {
        this.request = request;
        this.response = response;
        this.out = out;
        this.application = application;
    }

    public HttpServletRequest getRequest() {
        return request;
    }

    public HttpServletResponse getResponse() {
        return response;
    }

    public Writer getOut() {
        return out;
    }

    public ServletContext getApplication() {
        return application;
    }
}
