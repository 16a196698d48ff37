package vxserverpage.runtime;

import jakarta.servlet.ServletContext;

/** The application's values, shared by every user of the site. */
public class VXServerClass {
    private final ServletContext application;

    public VXServerClass(VXDocumentClass document) {
        this.application = document == null ? null : document.getApplication();
    }

    public ServletContext getApplication() {
        return application;
    }

    /** The application value under that name, or null. */
    public Object GetValue(String name) {
        return application == null ? null : application.getAttribute(name);
    }

    /** Keeps the value under that name for every user; null removes it. */
    public void SetValue(String name, Object value) {
        if (application == null) throw new IllegalStateException("the page has no application");
        if (value == null) {
            application.removeAttribute(name);
        } else {
            application.setAttribute(name, value);
        }
    }
}
