package vxstub;

import jakarta.servlet.jsp.PageContext;

/** Makes the generated page class; getPage calls it when the page has no live object yet. */
public interface IServerPageFactory {
    VXServerPage newPage(PageContext context, String pageName, boolean doTrace, VXDocumentClass vxDocument,
            VXSessionClass vxSession, VXServerClass vxServer);
}
