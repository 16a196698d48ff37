package vxserverpage.runtime;

import jakarta.servlet.jsp.JspWriter;
import jakarta.servlet.jsp.PageContext;
import java.io.IOException;
import java.util.ArrayList;
import java.util.List;

/**
 * Base of the generated JSP page class: the JSP front end of the {@link ServerEventModel}. It
 * hands the model the generated model methods and event handlers and the request, and writes
 * what the model gives at the body's three fixed places; the model does everything else. The
 * five model methods are abstract and the page events have the signatures the generated
 * handlers override, so a page class that does not fit fails to compile.
 */
public abstract class VXServerPage implements IPageHost {
    protected boolean showErrorsInAlert;
    protected boolean showErrorsOnPage;
    protected boolean showErrorsAtTop;
    protected IPageGeneration[] _parameters = new IPageGeneration[0];
    protected IPageGeneration[] _variables = new IPageGeneration[0];
    protected IPageGeneration[] _tarnObjects = new IPageGeneration[0];
    protected IControl[] _controls = new IControl[0];
    /** The request's document, session and server objects, which the controls are handed. */
    protected VXDocumentClass vxDocument;
    protected VXSessionClass vxSession;
    protected VXServerClass vxServer;

    private final PageContext context;
    private final String pageName;
    private final boolean doTrace;
    private String destination = "";
    private ServerEventModel eventModel;

    protected VXServerPage(PageContext context, String pageName, boolean doTrace, VXDocumentClass vxDocument,
            VXSessionClass vxSession, VXServerClass vxServer) {
        this.context = context;
        this.pageName = pageName == null ? "" : pageName;
        this.doTrace = doTrace;
        this.vxDocument = vxDocument;
        this.vxSession = vxSession;
        this.vxServer = vxServer;
    }

    /** The page object of this request, made through the factory. */
    public static VXServerPage getPage(PageContext context, IServerPageFactory factory, String pageName,
            boolean doTrace, VXDocumentClass vxDocument, VXSessionClass vxSession, VXServerClass vxServer) {
        return factory.newPage(context, pageName, doTrace, vxDocument, vxSession, vxServer);
    }

    /**
     * Runs the page's server event model.
     *
     * @return false when the request has been answered already (the page then writes nothing)
     */
    public boolean runServerEventModel() throws IOException {
        ServletPageExchange exchange = new ServletPageExchange(vxDocument.getRequest(), vxDocument.getResponse(),
                vxDocument.getOut(), vxDocument.getApplication(), vxSession != null ? vxSession.getSession() : null);
        RuntimeSettings settings;
        try {
            settings = RuntimeSettings.of(vxDocument.getApplication());
        } catch (IllegalStateException e) {
            exchange.log("page " + pageName + ": " + e.getMessage(), null);
            exchange.sendPage(500, ErrorPage.serverError(pageName, "the runtime's settings", e, doTrace));
            return false;
        }
        eventModel = new ServerEventModel(new GeneratedModel(), new GeneratedEvents(), exchange, settings);
        return eventModel.run();
    }

    @Override
    public ServerEventModel getServerEventModel() {
        if (eventModel == null) throw new IllegalStateException("the page " + pageName + " is not running");
        return eventModel;
    }

    public PageContext getPageContext() {
        return context;
    }

    /** Where a successful post-back goes; set by the generated {@code __CreateObjectModel}. */
    protected void SetDestination(String destination) {
        this.destination = destination == null ? "" : destination;
    }

    /** Answers the request with a redirect to that page, with these arguments in its query, once the events are through. */
    public void Redirect(String destination, VXArgClass args) {
        getServerEventModel().redirect(destination, args);
    }

    @Override
    public void ReportError(String location, String cause, String message) {
        getServerEventModel().reportError(location, cause, message);
    }

    /** The user's session value of that name, or null. */
    public Object getSessionValue(String name) {
        return getServerEventModel().sessionValue(name);
    }

    public void generateBodyPrologue(JspWriter out) throws IOException {
        getServerEventModel().writeBodyPrologue(out);
    }

    public void generateBodyEpilogue(JspWriter out) throws IOException {
        getServerEventModel().writeBodyEpilogue(out);
    }

    public void endOfPage() {
        getServerEventModel().endOfPage();
    }

    public abstract void __CreateObjectModel();

    public abstract void __InitializeVariables();

    public abstract void __SaveVariables();

    public abstract void __UpdateParameters();

    public abstract void __UpdateVariables();

    // Page events; a generated handler overrides its method.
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

    /** Not handled unless the page's handler says so. */
    public boolean ServerError(String location, String cause, String message) {
        return false;
    }

    /** The generated model methods, and the objects they made. */
    private final class GeneratedModel implements PageCode {
        @Override
        public PageModel createObjectModel() {
            __CreateObjectModel();
            PageSettings settings = new PageSettings(pageName, destination, showErrorsInAlert, showErrorsOnPage,
                    showErrorsAtTop, doTrace);
            return new PageModel(settings, only(_parameters, VXPageParameterClass.class),
                    only(_variables, VXPageVariableClass.class), only(_tarnObjects, VXTarnObjectClass.class),
                    only(_controls, VXControlClass.class));
        }

        @Override
        public void initializeVariables() {
            __InitializeVariables();
        }

        @Override
        public void updateValues() {
            __UpdateParameters();
            __UpdateVariables();
        }

        @Override
        public void saveVariables() {
            __SaveVariables();
        }

        private <T> List<T> only(Object[] entries, Class<T> type) {
            List<T> found = new ArrayList<>();
            if (entries != null) {
                for (Object entry : entries) {
                    if (type.isInstance(entry)) found.add(type.cast(entry));
                }
            }
            return found;
        }
    }

    /** The generated page event handlers (or the defaults above). */
    private final class GeneratedEvents implements PageEvents {
        @Override
        public boolean requestStart() {
            return RequestStart();
        }

        @Override
        public boolean firstTime() {
            return FirstTime();
        }

        @Override
        public void beforeBinding() {
            BeforeBinding();
        }

        @Override
        public boolean validate() {
            return Validate();
        }

        @Override
        public void validationError() {
            ValidationError();
        }

        @Override
        public void afterBinding() {
            AfterBinding();
        }

        @Override
        public boolean beforeAction() {
            return BeforeAction();
        }

        @Override
        public void afterAction() {
            AfterAction();
        }

        @Override
        public boolean beforeGenerate() {
            return BeforeGenerate();
        }

        @Override
        public void afterGenerate() {
            AfterGenerate();
        }

        @Override
        public void requestFinish() {
            RequestFinish();
        }

        @Override
        public boolean serverError(String location, String cause, String message) {
            return ServerError(location, cause, message);
        }
    }
}
