package vxserverpage.runtime;

import jakarta.servlet.jsp.PageContext;

/** Makes the generated page class of a JSP page; {@link VXServerPage#getPage} calls it once per request. */
public interface IServerPageFactory {
    VXServerPage newPage(PageContext context, String pageName, boolean doTrace, VXDocumentClass vxDocument,
            VXSessionClass vxSession, VXServerClass vxServer);
}
