package vxstub;

import jakarta.servlet.ServletContext;
import jakarta.servlet.http.HttpServletRequest;
import jakarta.servlet.http.HttpServletResponse;
import jakarta.servlet.jsp.JspWriter;

/** The request, response, page writer and application of one request. */
public class VXDocumentClass {
    public VXDocumentClass(HttpServletRequest request, HttpServletResponse response, JspWriter out,
            ServletContext application) {
    }
}
