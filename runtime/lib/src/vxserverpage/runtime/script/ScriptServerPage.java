package vxserverpage.runtime.script;

import java.io.IOException;
import java.io.UncheckedIOException;
import java.util.List;
import java.util.Map;
import org.mozilla.javascript.Context;
import org.mozilla.javascript.Function;
import org.mozilla.javascript.RhinoException;
import org.mozilla.javascript.ScriptRuntime;
import org.mozilla.javascript.Scriptable;
import org.mozilla.javascript.ScriptableObject;
import org.mozilla.javascript.Undefined;
import vxserverpage.runtime.AuthorCodeException;
import vxserverpage.runtime.ControlBinding;
import vxserverpage.runtime.IPageHost;
import vxserverpage.runtime.PageCode;
import vxserverpage.runtime.PageEvents;
import vxserverpage.runtime.PageExchange;
import vxserverpage.runtime.PageModel;
import vxserverpage.runtime.PageSettings;
import vxserverpage.runtime.RuntimeSettings;
import vxserverpage.runtime.ServerEventModel;
import vxserverpage.runtime.VXArgClass;
import vxserverpage.runtime.VXControlClass;
import vxserverpage.runtime.VXPageParameterClass;
import vxserverpage.runtime.VXPageVariableClass;
import vxserverpage.runtime.VXTarnObjectClass;
import vxserverpage.runtime.VXUnknownClass;
import vxserverpage.runtime.VXWebTabulaClass;

/**
 * The server JavaScript front end of the {@link ServerEventModel}, and the page object
 * {@code vxPage} of one request as the page's scripts see it. It hands the model the page's
 * generated functions ({@code vxPage___CreateObjectModel}, {@code vxPage___InitializeVariables},
 * {@code vxPage___SaveVariables}) as its model code, its handler functions ({@code vxPage_FirstTime},
 * {@code quantityBox_Validate}, ...) as its events, and writes what the model gives where the page
 * calls {@code GenerateBodyPrologue}, {@code GenerateBodyEpilogue} and {@code EndOfPage}. The
 * model does everything else, exactly as for a JSP page.
 *
 * <p>The page's own names are the script's global variables (the generated code declares one per
 * parameter, variable, component and control); {@code vxPage.quantity} is the same variable as
 * {@code quantity}, as {@code vxPage.quantity} is the page's field in a JSP page.
 */
final class ScriptServerPage extends ScriptableObject implements IPageHost, PageCode, PageEvents {
    private static final long serialVersionUID = 1L;
    private static final Object CURRENT = ScriptServerPage.class;

    private final transient ScriptEnvironment environment;
    private final transient CompiledScriptPage program;
    private final transient Scriptable scope;
    private final transient ScriptDocument document;
    private final transient PageExchange exchange;
    private final transient RuntimeSettings settings;
    private final transient ScriptObjectCollection parameters;
    private final transient ScriptObjectCollection variables;
    private final transient ScriptObjectCollection tarnObjects;
    private final transient ScriptObjectCollection controls;
    private transient ServerEventModel eventModel;

    ScriptServerPage(ScriptEnvironment environment, CompiledScriptPage program, Scriptable scope,
            ScriptDocument document, PageExchange exchange, RuntimeSettings settings) {
        this.environment = environment;
        this.program = program;
        this.scope = scope;
        this.document = document;
        this.exchange = exchange;
        this.settings = settings;
        Scriptable shared = environment.sharedScope();
        setPrototype(ScriptableObject.getObjectPrototype(shared));
        parameters = new ScriptObjectCollection(shared, "parameters", null);
        variables = new ScriptObjectCollection(shared, "variables", null);
        tarnObjects = new ScriptObjectCollection(shared, "tarnObjects", null);
        // A control the generator makes no object for (an INPUT of another TYPE, a BUTTON, a SPAN):
        // an unknown control, as the JSP page makes.
        controls = new ScriptObjectCollection(shared, "controls",
                name -> environment.control(new VXUnknownClass(this, name, "")));
        super.put("parameters", this, parameters);
        super.put("variables", this, variables);
        super.put("tarnObjects", this, tarnObjects);
        super.put("controls", this, controls);
    }

    /** The page of the request that the current thread's script is running. */
    static ScriptServerPage current() {
        Context cx = Context.getCurrentContext();
        Object page = cx == null ? null : cx.getThreadLocal(CURRENT);
        if (page instanceof ScriptServerPage running) return running;
        throw ScriptRuntime.constructError("Error", "no page is running");
    }

    /** Runs the page's program for this request, with this page as the thread's current page. */
    void runProgram(Context cx) {
        Object before = cx.getThreadLocal(CURRENT);
        cx.putThreadLocal(CURRENT, this);
        try {
            program.script().exec(cx, scope);
        } finally {
            if (before != null) {
                cx.putThreadLocal(CURRENT, before);
            } else {
                cx.removeThreadLocal(CURRENT);
            }
        }
    }

    @Override
    public String getClassName() {
        return "VXServerPage";
    }

    CompiledScriptPage program() {
        return program;
    }

    Scriptable scope() {
        return scope;
    }

    ScriptDocument document() {
        return document;
    }

    PageExchange exchange() {
        return exchange;
    }

    // ---- The page's names: vxPage.NAME is the global NAME for the page's own objects.

    private boolean isPageName(String name) {
        return parameters.contains(name) || variables.contains(name) || tarnObjects.contains(name)
                || controls.contains(name);
    }

    @Override
    public boolean has(String name, Scriptable start) {
        return isPageName(name) || environment.pageMethods().containsKey(name) || super.has(name, start);
    }

    @Override
    public Object get(String name, Scriptable start) {
        if (isPageName(name)) return ScriptableObject.getProperty(scope, name);
        ScriptMethod method = environment.pageMethods().get(name);
        return method != null ? method : super.get(name, start);
    }

    @Override
    public void put(String name, Scriptable start, Object value) {
        if (isPageName(name)) {
            ScriptableObject.putProperty(scope, name, value);
        } else {
            super.put(name, start, value);
        }
    }

    /** The value of one of the page's parameters or variables, as the runtime keeps values; null when the page has no such name. */
    Object memberValue(String name) {
        if (!parameters.contains(name) && !variables.contains(name)) return null;
        return ScriptValues.fromScript(ScriptableObject.getProperty(scope, name));
    }

    boolean hasMember(String name) {
        return parameters.contains(name) || variables.contains(name);
    }

    void setMemberValue(String name, Object value) {
        ScriptableObject.putProperty(scope, name,
                parameters.contains(name) ? ScriptValues.toText(value) : ScriptValues.toScript(value, scope));
    }

    /** The object of one of the page's components, or null. */
    Object componentObject(String name) {
        if (!tarnObjects.contains(name)) return null;
        return ScriptValues.fromScript(ScriptableObject.getProperty(scope, name));
    }

    // ---- What the page's generated code and scripts call (the methods of vxPage).

    /** RunServerEventModel(): false from the model means the request is answered, and the page's program stops. */
    void runServerEventModel() throws IOException {
        eventModel = new ServerEventModel(this, this, exchange, settings);
        if (!eventModel.run()) throw new PageAnswered();
        document.startRendering();
    }

    void redirect(String destination, VXArgClass arguments) {
        getServerEventModel().redirect(destination, arguments);
    }

    /**
     * Readies a control for this request and connects its events to the page's functions. A grid
     * has events of its own; its press (one of its buttons) stays its own action, which runs its
     * Save and keeps the user on the page, so it gets no control callbacks.
     */
    void initializeControl(VXControlClass control) {
        control.initComVariable(null, null, null);
        if (control instanceof VXWebTabulaClass grid) {
            grid.setEventHandlers(new ScriptTabulaEvents(this, grid.getName()));
        } else {
            control.setEventHandlers(new ScriptControlEvents(this, control.getName()));
        }
    }

    void bind(VXControlClass control, String component, String attribute) {
        ControlBinding binding = PageMemberBinding.KINDS.contains(component)
                ? new PageMemberBinding(this, component, attribute)
                : new ComponentPropertyBinding(this, component, attribute);
        control.setBinding(binding);
    }

    @Override
    public void ReportError(String location, String cause, String message) {
        getServerEventModel().reportError(location, cause, message);
    }

    @Override
    public ServerEventModel getServerEventModel() {
        if (eventModel == null) throw ScriptRuntime.constructError("Error", "the page's event model is not running");
        return eventModel;
    }

    void writeBodyPrologue() {
        try {
            getServerEventModel().writeBodyPrologue(document.writer());
        } catch (IOException e) {
            throw new UncheckedIOException(e);
        }
    }

    void writeBodyEpilogue() {
        try {
            getServerEventModel().writeBodyEpilogue(document.writer());
        } catch (IOException e) {
            throw new UncheckedIOException(e);
        }
    }

    void endOfPage() {
        getServerEventModel().endOfPage();
    }

    // ---- The model code: the page's generated functions.

    @Override
    public PageModel createObjectModel() {
        callPageFunction("vxPage___CreateObjectModel", "page script");
        PageSettings pageSettings = new PageSettings(program.pageName(), text(super.get("destination", this)),
                flag("showErrorsInAlert"), flag("showErrorsOnPage"), flag("showErrorsAtTop"), false);
        return new PageModel(pageSettings,
                parameters.runtimeObjects(VXPageParameterClass.class, ScriptServerPage::runtimeObjectOf),
                variables.runtimeObjects(VXPageVariableClass.class, ScriptServerPage::runtimeObjectOf),
                tarnObjects.runtimeObjects(VXTarnObjectClass.class, ScriptServerPage::runtimeObjectOf),
                controls.runtimeObjects(VXControlClass.class, ScriptServerPage::runtimeObjectOf));
    }

    @Override
    public void initializeVariables() {
        callPageFunction("vxPage___InitializeVariables", "page script");
    }

    /** The page's names back into its objects, as the JSP page's update methods copy its fields. */
    @Override
    public void updateValues() {
        for (String name : ids(parameters)) {
            VXPageParameterClass parameter = (VXPageParameterClass) runtimeObjectOf(parameters.get(name, parameters));
            parameter.setValue(ScriptValues.toText(ScriptValues.fromScript(ScriptableObject.getProperty(scope, name))));
        }
        for (String name : ids(variables)) {
            ScriptPageVariable variable = (ScriptPageVariable) runtimeObjectOf(variables.get(name, variables));
            variable.setScriptValue(ScriptableObject.getProperty(scope, name));
        }
    }

    @Override
    public void saveVariables() {
        callPageFunction("vxPage___SaveVariables", "page script");
    }

    // ---- The events: the page's handler functions, when it has them.

    @Override
    public boolean requestStart() {
        return answer(callPageEvent("RequestStart"), true);
    }

    @Override
    public boolean firstTime() {
        return answer(callPageEvent("FirstTime"), true);
    }

    @Override
    public void beforeBinding() {
        callPageEvent("BeforeBinding");
    }

    @Override
    public boolean validate() {
        return answer(callPageEvent("Validate"), true);
    }

    @Override
    public void validationError() {
        callPageEvent("ValidationError");
    }

    @Override
    public void afterBinding() {
        callPageEvent("AfterBinding");
    }

    @Override
    public boolean beforeAction() {
        return answer(callPageEvent("BeforeAction"), true);
    }

    @Override
    public void afterAction() {
        callPageEvent("AfterAction");
    }

    @Override
    public boolean beforeGenerate() {
        return answer(callPageEvent("BeforeGenerate"), true);
    }

    @Override
    public void afterGenerate() {
        callPageEvent("AfterGenerate");
    }

    @Override
    public void requestFinish() {
        callPageEvent("RequestFinish");
    }

    @Override
    public boolean serverError(String location, String cause, String message) {
        return answer(callHandler("vxPage_ServerError", this, location, cause, message), false);
    }

    private Object callPageEvent(String event) {
        return callHandler("vxPage_" + event, this);
    }

    /** A handler's answer: undefined (a handler that returns nothing) gives the event's default. */
    static boolean answer(Object result, boolean byDefault) {
        return result == Undefined.instance ? byDefault : Context.toBoolean(result);
    }

    /**
     * Calls a global function of the page, if the page has it, with {@code self} as {@code this}.
     *
     * @return what it answers; undefined when the page has no such function
     * @throws AuthorCodeException when the script fails, naming its handler and line
     */
    Object callHandler(String function, Scriptable self, Object... args) {
        Object found = ScriptableObject.getProperty(scope, function);
        if (!(found instanceof Function handler)) return Undefined.instance;
        try {
            return handler.call(Context.getCurrentContext(), scope, self, args);
        } catch (RhinoException e) {
            throw program.authorError(e);
        }
    }

    private void callPageFunction(String function, String what) {
        Object found = ScriptableObject.getProperty(scope, function);
        if (!(found instanceof Function)) {
            throw new AuthorCodeException("ReferenceError", "the page has no function " + function, what, 1, null);
        }
        callHandler(function, this);
    }

    boolean hasFunction(String function) {
        return ScriptableObject.getProperty(scope, function) instanceof Function;
    }

    private boolean flag(String name) {
        Object value = super.get(name, this);
        return value != NOT_FOUND && Context.toBoolean(value);
    }

    private static String text(Object value) {
        return value == NOT_FOUND || value == null || value instanceof Undefined ? "" : Context.toString(value);
    }

    private static List<String> ids(ScriptObjectCollection collection) {
        return java.util.Arrays.stream(collection.getIds()).map(String::valueOf).toList();
    }

    private static Object runtimeObjectOf(Object entry) {
        if (entry instanceof ScriptModelObject object) return object.runtimeObject();
        if (entry instanceof ScriptControl control) return control.control();
        return entry;
    }

    /** The request was answered by the event model (a redirect, an error page): the page's program stops here. */
    static final class PageAnswered extends RuntimeException {
        private static final long serialVersionUID = 1L;

        PageAnswered() {
            super("the request was answered", null, false, false);
        }
    }

    /** The methods of vxPage, made once for the shared scope. */
    static Map<String, ScriptMethod> methods(Scriptable sharedScope) {
        return Map.of(
                "RunServerEventModel", new ScriptMethod(sharedScope, "RunServerEventModel", (cx, scope, self, args) -> {
                    try {
                        of(self).runServerEventModel();
                    } catch (IOException e) {
                        throw new UncheckedIOException(e);
                    }
                    return Boolean.TRUE;
                }),
                "GenerateBodyPrologue", new ScriptMethod(sharedScope, "GenerateBodyPrologue", (cx, scope, self, args) -> {
                    of(self).writeBodyPrologue();
                    return Undefined.instance;
                }),
                "GenerateBodyEpilogue", new ScriptMethod(sharedScope, "GenerateBodyEpilogue", (cx, scope, self, args) -> {
                    of(self).writeBodyEpilogue();
                    return Undefined.instance;
                }),
                "EndOfPage", new ScriptMethod(sharedScope, "EndOfPage", (cx, scope, self, args) -> {
                    of(self).endOfPage();
                    return Undefined.instance;
                }),
                "Redirect", new ScriptMethod(sharedScope, "Redirect", (cx, scope, self, args) -> {
                    of(self).redirect(ScriptMethod.text(args, 0), ScriptArguments.collect(args, 1));
                    return Undefined.instance;
                }),
                "ReportError", new ScriptMethod(sharedScope, "ReportError", (cx, scope, self, args) -> {
                    of(self).ReportError(ScriptMethod.text(args, 0), ScriptMethod.text(args, 1), ScriptMethod.text(args, 2));
                    return Undefined.instance;
                }),
                "GetSessionValue", new ScriptMethod(sharedScope, "GetSessionValue", (cx, scope, self, args) ->
                        ScriptValues.toScript(of(self).getServerEventModel().sessionValue(ScriptMethod.text(args, 0)), scope)));
    }

    private static ScriptServerPage of(Scriptable self) {
        if (self instanceof ScriptServerPage page) return page;
        throw ScriptRuntime.typeError("a method of vxPage was called on something else");
    }
}
