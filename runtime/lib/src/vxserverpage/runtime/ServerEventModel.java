package vxserverpage.runtime;

import java.io.IOException;
import java.io.ObjectOutputStream;
import java.io.OutputStream;
import java.io.Serializable;
import java.io.Writer;
import java.lang.reflect.Method;
import java.lang.reflect.Modifier;
import java.sql.SQLException;
import java.util.ArrayList;
import java.util.Collections;
import java.util.HashMap;
import java.util.IdentityHashMap;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import java.util.Set;
import java.util.function.BooleanSupplier;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import javax.sql.DataSource;

/**
 * The server event model: one request of one page, from its object model to its answer. It is
 * the same for every kind of page; a front end (the JSP page class, a script page) gives it the
 * page's model code, its events, the request, and then renders the page with the prologue and
 * epilogue it writes. {@link #run()} calls the steps in their one order; each step's comment
 * and runtime/README.md say what it does.
 *
 * <p>An object is made per request and used by that request's thread only.
 */
public final class ServerEventModel {
    /** The request parameter that carries the signed page state; a request with it is a post-back. */
    public static final String STATE_PARAMETER = "__VXSTATE";
    /** The request parameter that names the control the user pressed. */
    public static final String ACTION_PARAMETER = "__VXACTION";
    /** Prefix of the session value that keeps a page's page-lifetime values the browser must not carry. */
    static final String PRIVATE_PAGE_VALUES = "vxserverpage.page:";

    private static final Pattern COMPONENT_PROPERTY = Pattern.compile("([A-Za-z_$][\\w$]*)\\.([A-Za-z_$][\\w$]*)");

    private final PageCode code;
    private final PageEvents events;
    private final PageExchange exchange;
    private final RuntimeSettings settings;
    private final PageErrors errors = new PageErrors();
    /** Controls whose posted value Validate refused: they show that value, not their bound one. */
    private final Set<VXControlClass> refusedControls = Collections.newSetFromMap(new IdentityHashMap<>());
    /** The page-lifetime values that travel with the browser, as they were saved. */
    private final Map<String, String> savedBrowserValues = new LinkedHashMap<>();

    private PageModel model;
    private PageState restoredState;
    private boolean postBack;
    private boolean valid = true;
    private boolean actionStepRan;
    private String pressedName;
    private VXControlClass pressedControl;
    private String redirectLocation;

    public ServerEventModel(PageCode code, PageEvents events, PageExchange exchange, RuntimeSettings settings) {
        this.code = code;
        this.events = events;
        this.exchange = exchange;
        this.settings = settings;
    }

    /**
     * Runs the request up to the page's rendering.
     *
     * @return true when the front end is to render the page now; false when the request has been
     *     answered already (a redirect, the error page, a refused state, or BeforeGenerate said no)
     */
    public boolean run() throws IOException {
        try {
            createObjectModel();
            if (!restoreState()) return false;
            initializeVariables();
            if (fireRequestStart()) {
                if (!postBack) {
                    fireFirstTime();
                } else {
                    bindPostedValues();
                    validatePage();
                    if (valid) invokeAction();
                }
            }
            fireRequestFinish();
            saveState();
            if (redirectLocation != null || goesToDestination()) {
                answerRedirect();
                return false;
            }
            return prepareRendering();
        } catch (UnhandledServerError e) {
            answerServerError(e.location, e.getCause());
            return false;
        } catch (RuntimeException e) {
            exchange.log("page " + pageName() + ": the request failed", e);
            answerServerError("the page's runtime", e);
            return false;
        }
    }

    // ---- The steps, in the order run() calls them.

    /** Makes the page's runtime objects through the page's code; its settings come with them. */
    private void createObjectModel() {
        runAuthorCode("create object model", () -> model = code.createObjectModel());
        if (model == null) throw new IllegalStateException("the page made no object model");
    }

    /**
     * Gives every object its value for this request. A post-back (a request carrying the page
     * state) is refused with the state error page unless its state verifies and was made for
     * this page. Then: parameters from the request, else (post-back) from the state, else their
     * default; variables from their initial value, then a session variable from the session, a
     * page variable of a post-back from the state or (when the browser must not carry it) the
     * session's page values, and a read/write variable from a request parameter of its name;
     * controls of a post-back take their value, visibility and enabled state from the state.
     *
     * @return false when the request was answered with the state error page
     */
    private boolean restoreState() throws IOException {
        String token = exchange.parameter(STATE_PARAMETER);
        postBack = token != null;
        if (postBack) {
            try {
                restoredState = PageState.decode(settings.stateSigner().verify(token));
                if (!restoredState.pageName().equals(pageName())) {
                    throw new PageStateException("the page state was made for another page");
                }
            } catch (PageStateException e) {
                exchange.log("page " + pageName() + ": post-back refused: " + e.getMessage(), null);
                exchange.sendPage(400, ErrorPage.stateRefused(pageName()));
                return false;
            }
        }
        restoreParameters();
        restoreVariables();
        if (postBack) restoreControls();
        return true;
    }

    private void restoreParameters() {
        for (VXPageParameterClass parameter : model.parameters()) {
            String requested = exchange.parameter(parameter.getName());
            String kept = restoredState != null ? restoredState.parameter(parameter.getName()) : null;
            if (requested != null) {
                parameter.setValue(requested);
            } else if (kept != null) {
                parameter.setValue(kept);
            }
        }
    }

    private void restoreVariables() {
        Map<?, ?> privateValues = postBack ? privatePageValues() : Map.of();
        for (VXPageVariableClass variable : model.variables()) {
            String name = variable.getName();
            if (variable.getLifeTime() == LIFETIME.SESSION) {
                Object kept = exchange.session().get(variable.getSessionKey());
                if (kept != null) setRestored(variable, kept, "the session value " + variable.getSessionKey());
            } else if (postBack && variable.travelsWithBrowser()) {
                String kept = restoredState.variable(name);
                if (kept != null) setRestored(variable, kept, "the page state");
            } else if (postBack && privateValues.containsKey(name)) {
                setRestored(variable, privateValues.get(name), "the session's page values");
            }
            if (variable.getClientAccess().browserMayWrite() && variable.getValueType().hasTextForm()) {
                String posted = exchange.parameter(name);
                if (posted != null) setPosted(variable, posted);
            }
        }
    }

    /** Sets a kept value, converted to the variable's type when it was kept as another one (say, by another page under the same session name). */
    private void setRestored(VXPageVariableClass variable, Object kept, String source) {
        ValueType type = variable.getValueType();
        if (type.accepts(kept)) {
            variable.setValue(kept);
            return;
        }
        try {
            variable.setValue(type.parse(String.valueOf(kept)));
        } catch (IllegalArgumentException e) {
            reportError("variable " + variable.getName(), "Value not restored",
                    "The value kept in " + source + " is no " + type.name().toLowerCase() + "; the initial value is used.");
        }
    }

    private void setPosted(VXPageVariableClass variable, String posted) {
        try {
            variable.setValue(variable.getValueType().parse(posted));
        } catch (IllegalArgumentException e) {
            reportError("variable " + variable.getName(), "Value not accepted",
                    "The value sent for " + variable.getName() + " is no "
                            + variable.getValueType().name().toLowerCase() + ".");
        }
    }

    private void restoreControls() {
        for (VXControlClass control : model.controls()) {
            String name = control.getName();
            String kept = restoredState.controlValue(name);
            if (kept != null) control.setValueFromText(kept);
            control.visible = restoredState.controlVisible(name);
            control.enabled = restoredState.controlEnabled(name);
        }
    }

    /** The page's code copies the restored values to its own names and readies the objects (components are resolved here). */
    private void initializeVariables() {
        runAuthorCode("initialize variables", code::initializeVariables);
    }

    private boolean fireRequestStart() {
        return runAuthorCode("page RequestStart", events::requestStart, false);
    }

    private void fireFirstTime() {
        runAuthorCode("page FirstTime", events::firstTime, false);
    }

    /**
     * BeforeBinding, then each control in page order that takes a posted value, is visible and
     * enabled, and whose value the post carries: Validate with the posted value; refused: the
     * control keeps showing the posted value, the error is reported and ValidationError fires;
     * accepted: the control takes the value, ItemChanged fires when it differs from the value the
     * page had, and a bound control copies it to what it is bound to. A grid (Tabula object) that
     * is visible and enabled takes its posted cells and command instead (bindGrid).
     */
    private void bindPostedValues() {
        runAuthorCode("page BeforeBinding", events::beforeBinding);
        for (VXControlClass control : model.controls()) {
            if (control instanceof VXWebTabulaClass grid) {
                bindGrid(grid);
            } else {
                bindPostedValue(control);
            }
        }
    }

    /**
     * The grid's BeforeBinding; then it takes its posted cells, deleted and added rows and its
     * command (a move to another page takes effect here, whatever the page's validity); then its
     * Validate, and when that says no, the error is reported, the grid's ValidationError fires and
     * the post-back is invalid (so the grid's Save does not run).
     */
    private void bindGrid(VXWebTabulaClass grid) {
        if (!grid.visible || !grid.enabled) return;
        String location = "grid " + grid.getName();
        runAuthorCode(location + " BeforeBinding", grid::fireBeforeBinding);
        grid.grid().bindPosted(this, exchange);
        if (!runAuthorCode(location + " Validate", grid::fireValidate, false)) {
            valid = false;
            reportError(grid.getName(), "Validation failed", "The rows entered in " + grid.getName() + " are not valid.");
            runAuthorCode(location + " ValidationError", grid::fireValidationError);
        }
    }

    private void bindPostedValue(VXControlClass control) {
        if (!control.takesPostedValue() || !control.visible || !control.enabled) return;
        Object posted = control.readPostedValue(exchange);
        if (posted == null) return;
        String location = "control " + control.getName();
        boolean accepted = runAuthorCode(location + " Validate", () -> control.fireValidate(posted), false);
        if (!accepted) {
            valid = false;
            refusedControls.add(control);
            control.setControlValue(posted);
            reportError(control.getName(), "Validation failed",
                    "The value entered for " + control.getName() + " is not valid.");
            runAuthorCode(location + " ValidationError", () -> control.fireValidationError(posted));
            return;
        }
        boolean changed = control.differsFrom(posted);
        control.setControlValue(posted);
        if (changed) runAuthorCode(location + " ItemChanged", control::fireItemChanged);
        if (control.isBound()) runAuthorCode(location + " setBindValue", control::setBindValue);
    }

    /** The page's Validate (false: the error is reported and ValidationError fires), then AfterBinding. */
    private void validatePage() {
        if (!runAuthorCode("page Validate", events::validate, false)) {
            valid = false;
            reportError("page", "Validation failed", "The values of the page are not valid.");
            runAuthorCode("page ValidationError", events::validationError);
        }
        runAuthorCode("page AfterBinding", events::afterBinding);
    }

    /**
     * A valid post-back: BeforeAction, then the ServerAction of the control the post names as
     * pressed (when it is a control of the page, visible and enabled), then AfterAction.
     */
    private void invokeAction() {
        pressedName = exchange.parameter(ACTION_PARAMETER);
        VXControlClass control = pressedName != null ? model.control(pressedName) : null;
        pressedControl = control != null && control.visible && control.enabled ? control : null;
        if (!runAuthorCode("page BeforeAction", events::beforeAction, false)) return;
        if (pressedControl != null) {
            runAuthorCode("control " + pressedControl.getName() + " ServerAction", pressedControl::fireServerAction);
        }
        runAuthorCode("page AfterAction", events::afterAction);
        actionStepRan = true;
    }

    private void fireRequestFinish() {
        runAuthorCode("page RequestFinish", events::requestFinish);
    }

    /**
     * The page's code copies its names back to the objects and lets them keep what outlives the
     * request (session values, session components); then the page-lifetime values that the
     * browser must not carry go into the session's page values, and those it carries are taken
     * for the page state.
     */
    private void saveState() {
        runAuthorCode("update values", code::updateValues);
        runAuthorCode("save variables", code::saveVariables);
        HashMap<String, Serializable> privateValues = new HashMap<>();
        for (VXPageVariableClass variable : model.variables()) {
            if (variable.getLifeTime() != LIFETIME.PAGE) continue;
            if (variable.travelsWithBrowser()) {
                savedBrowserValues.put(variable.getName(), variable.getValueAsText());
            } else if (variable.getValue() instanceof Serializable value && serializes(value)) {
                privateValues.put(variable.getName(), value);
            } else if (variable.getValue() != null) {
                reportError("variable " + variable.getName(), "Value not kept",
                        "The value of " + variable.getName() + " is not Serializable, so the page does not keep it.");
            }
        }
        if (!privateValues.isEmpty() || exchange.session().get(privatePageValuesKey()) != null) {
            exchange.session().set(privatePageValuesKey(), privateValues);
        }
    }

    /**
     * Whether a post-back goes on to the page's destination: it was valid, reported no error,
     * its action step ran, and it was a plain submit (no control named as pressed) or the pressed
     * control has no ServerAction of its own. A control with one keeps the user on the page
     * unless its code redirects; so does a post naming a control that could not be pressed.
     */
    private boolean goesToDestination() {
        boolean submitted = pressedName == null || (pressedControl != null && !pressedControl.handlesServerAction());
        return postBack && valid && actionStepRan && errors.isEmpty() && !model.settings().destination().isEmpty()
                && submitted;
    }

    private void answerRedirect() throws IOException {
        exchange.redirect(redirectLocation != null ? redirectLocation : model.settings().destination());
    }

    /**
     * BeforeGenerate (false: no page; a Redirect made there still answers), then every bound
     * control whose posted value was not refused reads the value it is bound to, then every
     * visible grid reads the rows it shows (BeforeRetrieve, the rows, AfterRetrieve or OnDBError).
     */
    private boolean prepareRendering() throws IOException {
        boolean generate = runAuthorCode("page BeforeGenerate", events::beforeGenerate, true);
        if (redirectLocation != null) {
            answerRedirect();
            return false;
        }
        if (!generate) return false;
        for (VXControlClass control : model.controls()) {
            if (control.isBound() && !refusedControls.contains(control)) {
                runAuthorCode("control " + control.getName() + " getBindValue", control::getBindValue);
            }
        }
        for (VXControlClass control : model.controls()) {
            if (control instanceof VXWebTabulaClass grid && grid.visible) grid.grid().retrieve(this);
        }
        return true;
    }

    // ---- Rendering: what the front end writes at the page's three fixed places.

    /** The start of the BODY: the client script with the signed page state, and the errors when they stand at the top. */
    public void writeBodyPrologue(Writer out) throws IOException {
        Map<String, String> readable = new LinkedHashMap<>();
        List<String> writable = new ArrayList<>();
        for (VXPageVariableClass variable : model.variables()) {
            ClientAccess access = variable.getClientAccess();
            if (!access.browserMayRead() || !variable.getValueType().hasTextForm()) continue;
            readable.put(variable.getName(), variable.getValueAsText());
            if (access.browserMayWrite()) writable.add(variable.getName());
        }
        out.write(ClientPageScript.prologue(settings.stateSigner().sign(pageState().encode()), readable, writable));
        PageSettings page = model.settings();
        if (page.showErrorsOnPage() && page.showErrorsAtTop()) errors.writeUnshownAsHtml(out);
    }

    /**
     * The end of the BODY: every visible grid (its script moves it to where its OBJECT stands),
     * the errors not yet shown in the page, and the end of the client script.
     */
    public void writeBodyEpilogue(Writer out) throws IOException {
        for (VXControlClass control : model.controls()) {
            if (control instanceof VXWebTabulaClass grid && grid.visible) grid.generateGrid(out);
        }
        PageSettings page = model.settings();
        if (page.showErrorsOnPage()) errors.writeUnshownAsHtml(out);
        List<String> alert = new ArrayList<>();
        if (page.showErrorsInAlert()) errors.all().forEach(error -> alert.add(error.text()));
        out.write(ClientPageScript.epilogue(alert));
    }

    /** After the whole page: AfterGenerate. The page is out by now, so a failure here is only logged. */
    public void endOfPage() {
        try {
            runAuthorCode("page AfterGenerate", events::afterGenerate);
        } catch (UnhandledServerError e) {
            exchange.log("page " + pageName() + ": " + e.location + " failed after the page was sent", e.getCause());
        }
    }

    private PageState pageState() {
        PageState state = new PageState(pageName());
        for (VXPageParameterClass parameter : model.parameters()) state.putParameter(parameter.getName(), parameter.getValue());
        savedBrowserValues.forEach(state::putVariable);
        for (VXControlClass control : model.controls()) {
            state.putControl(control.getName(), control.getValueAsText(), control.visible, control.enabled);
        }
        return state;
    }

    // ---- What the page's objects and author code call during the request.

    /** Adds an error to the page's list; the page shows it as its settings say. */
    public void reportError(String location, String cause, String message) {
        errors.add(new PageError(location, cause, message));
    }

    public List<PageError> errors() {
        return errors.all();
    }

    /**
     * Answers the request, once its events are through, with a redirect to the destination
     * (empty: the page's own destination) with the arguments in its query; the last call of a
     * request counts. A destination that leads off the site (a scheme, or "//") is refused with
     * an error unless it is the page's own destination; so is one with control characters.
     */
    public void redirect(String destination, VXArgClass arguments) {
        String target = destination == null || destination.isEmpty() ? model.settings().destination() : destination;
        if (target.isEmpty()) {
            reportError("Redirect", "Redirect refused", "The redirect names no destination, and the page has none.");
            return;
        }
        if (hasControlCharacters(target) || (leavesSite(target) && !target.equals(model.settings().destination()))) {
            reportError("Redirect", "Redirect refused", "The redirect to " + target + " would leave this site.");
            return;
        }
        redirectLocation = arguments != null ? arguments.appendTo(target) : target;
    }

    /** The user's session value of that name, or null. */
    public Object sessionValue(String name) {
        return exchange.session().get(name);
    }

    /**
     * Keeps a value in the user's session; null removes it. A value that is not Serializable is
     * not kept (the session keeps nothing else) and the error is reported.
     */
    public void keepInSession(String name, Object value, String what) {
        if (value != null && !(value instanceof Serializable && serializes(value))) {
            reportError(what, "Value not kept", "The value of " + what + " is not Serializable, so the session does not keep it.");
            return;
        }
        exchange.session().set(name, (Serializable) value);
    }

    /**
     * Keeps a value of the runtime's own in the user's session without the trial serialization
     * that {@link #keepInSession} makes of an author's value: for a value whose maker knows that
     * it serializes (a grid's rows when they hold values of the Java platform only).
     */
    public void keepKnownSerializableInSession(String name, Serializable value) {
        exchange.session().set(name, value);
    }

    /** The component's object, or null when it cannot be resolved (the error is reported, without the password). */
    public Object resolveComponent(ComponentRequest request) {
        try {
            return settings.componentResolver().resolve(request);
        } catch (ComponentException | RuntimeException e) {
            exchange.log("page " + pageName() + ": component " + request + " not resolved", e);
            reportError("component " + request.objectName(), "Component not resolved", request + ": " + e.getMessage());
            return null;
        }
    }

    /** The JDBC data source of that name, as the application's settings find it (a Tabula object's database). */
    public DataSource dataSource(String name) throws SQLException {
        return settings.dataSources().dataSource(name);
    }

    /**
     * The value of a dynamic value as text, now. By kind: a constant is its text; a page
     * parameter, a page variable, a session value their value; a control kind's text is looked
     * up as a control's value, then a parameter's or variable's, then a component property
     * ("account.Balance" calls getBalance()), then an expression over the page's names; an
     * expression kind is evaluated. What cannot be found is reported and gives the empty text.
     */
    public String resolveDynamicValue(int kind, String text) {
        switch (kind) {
            case VXDynamicValue.DYNAMIC_VALUE_CONSTANT:
                return text;
            case VXDynamicValue.DYNAMIC_VALUE_PAGE_PARAM:
            case VXDynamicValue.DYNAMIC_VALUE_PAGE_VAR:
            case VXDynamicValue.DYNAMIC_VALUE_CONTROL:
                return namedValue(text);
            case VXDynamicValue.DYNAMIC_VALUE_SESSION_VAR:
                Object kept = sessionValue(text);
                return kept == null ? "" : String.valueOf(kept);
            case VXDynamicValue.DYNAMIC_VALUE_EXPRESSION:
                return expressionValue(text);
            default:
                reportError("value " + text, "Unknown kind", "A value of the unknown kind " + kind + " is left empty.");
                return "";
        }
    }

    private String namedValue(String text) {
        VXControlClass control = model.control(text);
        if (control instanceof VXLinkClass link) return link.getHref();
        if (control != null) return textOf(control.getControlValue());
        VXPageParameterClass parameter = model.parameter(text);
        if (parameter != null) return parameter.getValue();
        VXPageVariableClass variable = model.variable(text);
        if (variable != null) return variable.getValueAsText();
        Matcher property = COMPONENT_PROPERTY.matcher(text);
        if (property.matches() && model.component(property.group(1)) != null) {
            return componentProperty(model.component(property.group(1)), property.group(2), text);
        }
        return expressionValue(text);
    }

    private String componentProperty(VXTarnObjectClass component, String property, String text) {
        Object target = component.getVarValue();
        if (target == null) {
            reportError("value " + text, "No component", "The component " + component.getName() + " is not there.");
            return "";
        }
        try {
            return textOf(publicGetter(target.getClass(), "get" + property).invoke(target));
        } catch (ReflectiveOperationException | RuntimeException e) {
            Throwable cause = e.getCause() != null ? e.getCause() : e;
            reportError("value " + text, "Component property not read", cause.toString());
            return "";
        }
    }

    /** The getter, taken from a public class or interface that declares it, so that it can be called. */
    private static Method publicGetter(Class<?> type, String name) throws NoSuchMethodException {
        Method method = type.getMethod(name);
        if (Modifier.isPublic(method.getDeclaringClass().getModifiers())) return method;
        for (Class<?> current = type; current != null; current = current.getSuperclass()) {
            for (Class<?> face : current.getInterfaces()) {
                try {
                    Method declared = face.getMethod(name);
                    if (Modifier.isPublic(face.getModifiers())) return declared;
                } catch (NoSuchMethodException e) {
                    // not this interface
                }
            }
        }
        throw new NoSuchMethodException(name + " is declared by no public type of " + type.getName());
    }

    private String expressionValue(String expression) {
        Map<String, Object> names = new HashMap<>();
        model.components().forEach(c -> names.put(c.getName(), c.getVarValue()));
        model.controls().forEach(c -> names.put(c.getName(), c.getControlValue()));
        model.variables().forEach(v -> names.put(v.getName(), v.getValue()));
        model.parameters().forEach(p -> names.put(p.getName(), p.getValue()));
        try {
            return textOf(settings.expressionEvaluator().evaluate(expression, names));
        } catch (Exception | LinkageError e) {
            reportError("expression " + expression, "Expression failed", String.valueOf(e.getMessage()));
            return "";
        }
    }

    private static String textOf(Object value) {
        return value == null ? "" : String.valueOf(value);
    }

    public boolean isPostBack() {
        return postBack;
    }

    /** The page's objects; null before the object model was made. */
    public PageModel model() {
        return model;
    }

    public String pageName() {
        return model != null ? model.settings().pageName() : "";
    }

    // ---- Author code and its failures.

    /**
     * Runs an event handler of one of the page's objects as the model runs its own: when it
     * throws, ServerError decides (see runAuthorCode). Answers the handler's answer, or
     * {@code whenLeft} when it threw and ServerError handled that.
     */
    public boolean runEvent(String location, BooleanSupplier handler, boolean whenLeft) {
        return runAuthorCode(location, handler, whenLeft);
    }

    private void runAuthorCode(String location, Runnable code) {
        runAuthorCode(location, () -> {
            code.run();
            return true;
        }, false);
    }

    /**
     * Runs author code (an event handler, a binding method, the page's model code). When it
     * throws, the page's ServerError gets the location, the exception's class and its message;
     * when ServerError handles it, the code's step is left with the answer given here and the
     * request goes on, else the request ends with the error page.
     */
    private boolean runAuthorCode(String location, BooleanSupplier code, boolean whenLeft) {
        try {
            return code.getAsBoolean();
        } catch (UnhandledServerError e) {
            throw e;
        } catch (RuntimeException | LinkageError | StackOverflowError e) {
            String place = location;
            String cause = e.getClass().getName();
            if (e instanceof AuthorCodeException authorError) {
                place = authorError.placeIn(location);
                cause = authorError.kind();
            }
            exchange.log("page " + pageName() + ": " + place + " threw", e);
            boolean handled;
            try {
                handled = events.serverError(place, cause, e.getMessage() != null ? e.getMessage() : e.toString());
            } catch (RuntimeException | LinkageError | StackOverflowError inHandler) {
                e.addSuppressed(inHandler);
                handled = false;
            }
            if (!handled) throw new UnhandledServerError(place, e);
            return whenLeft;
        }
    }

    private void answerServerError(String location, Throwable error) throws IOException {
        boolean trace = model != null && model.settings().trace();
        exchange.sendPage(500, ErrorPage.serverError(pageName(), location, error, trace));
    }

    /** Author code threw and ServerError did not handle it: the request ends with the error page. */
    private static final class UnhandledServerError extends RuntimeException {
        private static final long serialVersionUID = 1L;
        final String location;

        UnhandledServerError(String location, Throwable cause) {
            super(location, cause);
            this.location = location;
        }
    }

    // ---- Helpers.

    private Map<?, ?> privatePageValues() {
        Object kept = exchange.session().get(privatePageValuesKey());
        return kept instanceof Map<?, ?> values ? values : Map.of();
    }

    private String privatePageValuesKey() {
        return PRIVATE_PAGE_VALUES + pageName();
    }

    /**
     * Whether the value goes through Java serialization, as a container's session persistence
     * or replication will put it: a class may say Serializable and still hold a field that is not.
     */
    private static boolean serializes(Object value) {
        if (value instanceof String || value instanceof Integer || value instanceof Long || value instanceof Boolean
                || value instanceof Double || value instanceof Float || value instanceof Short || value instanceof Byte
                || value instanceof Character || value.getClass() == java.util.Date.class
                || value.getClass() == java.math.BigDecimal.class || value.getClass() == java.math.BigInteger.class) {
            return true;  // serialisable by their own classes, without trying
        }
        try (ObjectOutputStream out = new ObjectOutputStream(OutputStream.nullOutputStream())) {
            out.writeObject(value);
            return true;
        } catch (IOException | RuntimeException e) {
            return false;
        }
    }

    private static boolean hasControlCharacters(String url) {
        return url.chars().anyMatch(c -> c < 0x20 || c == 0x7f);
    }

    /** Whether a browser would take the location to another site: it has a scheme, or starts with two slashes of either kind. */
    private static boolean leavesSite(String url) {
        String location = url.strip();
        if (location.matches("(?s)[A-Za-z][A-Za-z0-9+.-]*:.*")) return true;
        return location.length() >= 2 && (location.charAt(0) == '/' || location.charAt(0) == '\\')
                && (location.charAt(1) == '/' || location.charAt(1) == '\\');
    }
}
