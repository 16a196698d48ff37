package vxserverpage.runtime;

import java.io.IOException;
import java.io.StringWriter;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import java.util.regex.Matcher;
import java.util.regex.Pattern;

/**
 * A page with one Tabula object, "lines", written as the JSP generator writes one: a control
 * class whose event methods the author gave (here each records that it fired, and answers what
 * the test set), made by the page's factory. Its page events are recorded too, so a test sees the
 * grid's events in the page's order. The page also has the component object "history".
 */
class GridPage implements IPageHost, PageCode, PageEvents {
    static final String NAME = "grid.jsp";
    private static final Pattern STATE = Pattern.compile("state: \"([^\"]*)\"");

    final List<String> fired = new ArrayList<>();
    /** Answers of the grid's boolean events, by event name; an event not named answers true. */
    final Map<String, Boolean> answers = new HashMap<>();
    final boolean serverSideState;
    final VXTarnConnection tarnConnection;
    final VXTabulaSourceClass source;
    final int pageSize;
    ServerEventModel model;
    VXWebTabulaClass lines;
    Object history;

    private VXControlClass[] controls;
    private VXTarnObjectClass[] components;

    GridPage(boolean serverSideState, VXTarnConnection tarnConnection, VXTabulaSourceClass source, int pageSize) {
        this.serverSideState = serverSideState;
        this.tarnConnection = tarnConnection;
        this.source = source;
        this.pageSize = pageSize;
    }

    /** An editable grid over the order lines, two rows a page. */
    static GridPage orderLines() {
        return new GridPage(true, null, new VXTabulaSourceClass("order_lines"), 2);
    }

    GridPage answering(String event, boolean answer) {
        answers.put(event, answer);
        return this;
    }

    boolean run(FakeExchange exchange, RuntimeSettings settings) throws IOException {
        model = new ServerEventModel(this, this, exchange, settings);
        return model.run();
    }

    /** The page as the built JSP writes it: prologue, the grid's OBJECT tag, epilogue (which writes the grid). */
    String render() throws IOException {
        StringWriter out = new StringWriter();
        model.writeBodyPrologue(out);
        out.write("<object name=\"lines\"></object>\r\n");
        model.writeBodyEpilogue(out);
        model.endOfPage();
        return out.toString();
    }

    /** The signed page state in a rendered page, as the browser reads the script's string. */
    static String stateOf(String html) {
        Matcher state = STATE.matcher(html);
        if (!state.find()) throw new AssertionError("the page carries no state: " + html);
        return state.group(1).replace("\\-", "-");
    }

    /** The id the page gives the row whose first cell (its key) shows that text. */
    static String rowId(String html, String key) {
        Matcher row = Pattern.compile("<tr><td>" + Pattern.quote(key) + "</td><td><input type=\"text\" name=\"lines\\.r(\\d+)\\.")
                .matcher(html);
        if (!row.find()) throw new AssertionError("no editable row " + key + " in " + html);
        return row.group(1);
    }

    /** The texts of the first cells of the rows shown (their keys, for a key that stands first). */
    static List<String> firstCells(String html) {
        List<String> keys = new ArrayList<>();
        Matcher row = Pattern.compile("<tr(?: class=\"vxgrid-added\")?><td>([^<]*)</td>").matcher(html);
        while (row.find()) keys.add(row.group(1));
        return keys;
    }

    private boolean fire(String event) {
        fired.add(event);
        return answers.getOrDefault(event, true);
    }

    // ---- IPageHost

    @Override
    public void ReportError(String location, String cause, String message) {
        model.reportError(location, cause, message);
    }

    @Override
    public ServerEventModel getServerEventModel() {
        return model;
    }

    // ---- PageCode

    @Override
    public PageModel createObjectModel() {
        components = new VXTarnObjectClass[] {new VXTarnObjectClass(this, "history", "", "testcomponents/OrderHistory",
                LIFETIME.PAGE, "") {
            @Override
            public String evaluateUserId() {
                return "";
            }

            @Override
            public String evaluatePassword() {
                return "";
            }

            @Override
            public void setVarValue(Object newValue) {
                history = newValue;
            }

            @Override
            public Object getVarValue() {
                return history;
            }
        }};
        controls = new VXControlClass[] {lines__Create("lines")};
        PageSettings settings = new PageSettings(NAME, "", false, true, true, false);
        return new PageModel(settings, List.of(), List.of(), List.of(components), List.of(controls));
    }

    /** The factory, as the author's create text gives it. */
    public lines_class lines__Create(String name) {
        return new lines_class(this, name, serverSideState, tarnConnection, source, new VXConnectionParmsClass(), pageSize);
    }

    @Override
    public void initializeVariables() {
        components[0].initialize();
        lines = ((VXWebTabulaClass) controls[0]).initialize(this);
    }

    @Override
    public void updateValues() {
    }

    @Override
    public void saveVariables() {
    }

    // ---- PageEvents: recorded, so the grid's events show in the page's order.

    @Override
    public void beforeBinding() {
        fire("page BeforeBinding");
    }

    @Override
    public boolean beforeAction() {
        return fire("page BeforeAction");
    }

    @Override
    public void afterAction() {
        fire("page AfterAction");
    }

    @Override
    public boolean beforeGenerate() {
        return fire("page BeforeGenerate");
    }

    /** The grid's class, as the generator writes it for a Tabula object with event handlers. */
    class lines_class extends VXWebTabulaClass {
        final List<String> databaseErrors = new ArrayList<>();

        lines_class(IPageHost host, String name, boolean bServerSideState, VXTarnConnection tarnConnection,
                VXTabulaSourceClass sourceLocation, VXConnectionParmsClass dbParms, int pageSize) {
            super(host, name, bServerSideState, tarnConnection, sourceLocation, dbParms, pageSize);
        }

        @Override
        public void BeforeBinding() {
            fire("BeforeBinding");
        }

        @Override
        public boolean BeforeRetrieve() {
            return fire("BeforeRetrieve");
        }

        @Override
        public void AfterRetrieve(int numRows) {
            fire("AfterRetrieve(" + numRows + ")");
        }

        @Override
        public boolean BeforeUpdate() {
            return fire("BeforeUpdate");
        }

        @Override
        public void AfterUpdate() {
            fire("AfterUpdate");
        }

        @Override
        public boolean Validate() {
            return fire("Validate");
        }

        @Override
        public void ValidationError() {
            fire("ValidationError");
        }

        @Override
        public boolean BeforeAction() {
            return fire("BeforeAction");
        }

        @Override
        public void AfterAction() {
            fire("AfterAction");
        }

        @Override
        public boolean OnDBError(int sqlDBCode, String sqlErrText, String sqlSyntax, String buffer, int row) {
            databaseErrors.add(sqlDBCode + " " + buffer + " " + row + ": " + sqlErrText + " [" + sqlSyntax + "]");
            return fire("OnDBError");
        }
    }
}
