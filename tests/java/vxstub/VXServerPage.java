package vxstub;

import jakarta.servlet.jsp.JspWriter;
import jakarta.servlet.jsp.PageContext;

/**
 * Base of the generated page class. The five model methods are abstract so
 * that a page class missing one of them fails to compile; the page events are
 * declared with the signatures the runtime calls, so a generated handler with
 * another signature fails to compile as well.
 */
public abstract class VXServerPage implements IPageHost {
    protected boolean showErrorsInAlert;
    protected boolean showErrorsOnPage;
    protected boolean showErrorsAtTop;
    protected IPageGeneration[] _parameters;
    protected IPageGeneration[] _variables;
    protected IPageGeneration[] _tarnObjects;
    protected IControl[] _controls;
    /** The request's document, session and server objects, which the controls are handed. */
    protected VXDocumentClass vxDocument;
    protected VXSessionClass vxSession;
    protected VXServerClass vxServer;

    protected VXServerPage(PageContext context, String pageName, boolean doTrace, VXDocumentClass vxDocument,
            VXSessionClass vxSession, VXServerClass vxServer) {
    }

    /** The page object of this request, made through the factory when there is none yet. */
    public static VXServerPage getPage(PageContext context, IServerPageFactory factory, String pageName,
            boolean doTrace, VXDocumentClass vxDocument, VXSessionClass vxSession, VXServerClass vxServer) {
        return factory.newPage(context, pageName, doTrace, vxDocument, vxSession, vxServer);
    }

    /** Runs the page's events; false when the request has been answered already. */
    public boolean runServerEventModel() {
        return true;
    }

    protected void SetDestination(String destination) {
    }

    /** Answers the request by sending the browser to another page with these arguments. */
    public void Redirect(String destination, VXArgClass args) {
    }

    public void ReportError(String location, String cause, String message) {
    }

    public Object getSessionValue(String name) {
        return null;
    }

    public void generateBodyPrologue(JspWriter out) {
    }

    public void generateBodyEpilogue(JspWriter out) {
    }

    public void endOfPage() {
    }

    public abstract void __CreateObjectModel();

    public abstract void __InitializeVariables();

    public abstract void __SaveVariables();

    public abstract void __UpdateParameters();

    public abstract void __UpdateVariables();

    // Page events.
    public boolean RequestStart() {
        return true;
    }

    public boolean FirstTime() {
        return true;
    }

    public void BeforeBinding() {
    }

    public boolean Validate() {
        return true;
    }

    public void ValidationError() {
    }

    public void AfterBinding() {
    }

    public boolean BeforeAction() {
        return true;
    }

    public void AfterAction() {
    }

    public boolean BeforeGenerate() {
        return true;
    }

    public void AfterGenerate() {
    }

    public void RequestFinish() {
    }

    public boolean ServerError(String location, String cause, String message) {
        return true;
    }
}
