package vxserverpage.runtime.script;

import java.io.Writer;
import java.util.Map;
import java.util.concurrent.ConcurrentHashMap;
import org.mozilla.javascript.ClassShutter;
import org.mozilla.javascript.Context;
import org.mozilla.javascript.ContextAction;
import org.mozilla.javascript.ContextFactory;
import org.mozilla.javascript.EvaluatorException;
import org.mozilla.javascript.Script;
import org.mozilla.javascript.Scriptable;
import org.mozilla.javascript.ScriptableObject;
import org.mozilla.javascript.Undefined;
import vxserverpage.runtime.Escaping;
import vxserverpage.runtime.LIFETIME;
import vxserverpage.runtime.PageSession;
import vxserverpage.runtime.VXButtonClass;
import vxserverpage.runtime.VXCheckBoxClass;
import vxserverpage.runtime.VXConnectionParmsClass;
import vxserverpage.runtime.VXControlClass;
import vxserverpage.runtime.VXDropDownListClass;
import vxserverpage.runtime.VXDynamicValue;
import vxserverpage.runtime.VXImageClass;
import vxserverpage.runtime.VXLinkClass;
import vxserverpage.runtime.VXPageParameterClass;
import vxserverpage.runtime.VXPageVariableClass;
import vxserverpage.runtime.VXPasswordClass;
import vxserverpage.runtime.VXRadioGroupClass;
import vxserverpage.runtime.VXStaticTextClass;
import vxserverpage.runtime.VXTabulaSourceClass;
import vxserverpage.runtime.VXTarnConnection;
import vxserverpage.runtime.VXTextAreaClass;
import vxserverpage.runtime.VXTextClass;
import vxserverpage.runtime.VXWebTabulaClass;

/**
 * What every server JavaScript page of an application runs in: Rhino contexts with the class
 * shutter, and one sealed scope shared by every request, holding JavaScript's standard objects
 * and the runtime's globals that the generated code calls: the constructors
 * ({@code new VXTextClass("name", "value", false)}, {@code new VXPageVariableClass(...)}, ...),
 * the constants ({@code LIFETIME_*}, {@code CLIENT_*}, {@code DYNAMIC_VALUE_*}),
 * {@code vxGetServerPage}, {@code vxParam} and {@code vxDynamicValue}. Each request runs in a
 * scope of its own on top of it, so requests share nothing a script could change.
 */
final class ScriptEnvironment {
    /** The functions of the page's program that write its HTML and its EVALUATE values. */
    static final String TEXT_FUNCTION = "__vxText";
    static final String EVALUATE_FUNCTION = "__vxEvaluate";

    private final ContextFactory contexts;
    // Made once in the constructor, within a context (Rhino builds the standard objects lazily).
    private ScriptableObject shared;
    private Map<String, ScriptMethod> controlMethods;
    private Map<String, ScriptMethod> modelMethods;
    private Map<String, ScriptMethod> documentMethods;
    private Map<String, ScriptMethod> pageMethods;
    private Map<String, ScriptMethod> sessionMethods;
    private ScriptMethod addArg;
    private final Map<String, Script> expressions = new ConcurrentHashMap<>();

    ScriptEnvironment(ClassShutter shutter) {
        PageWrapFactory wrapFactory = new PageWrapFactory();
        contexts = new ContextFactory() {
            @Override
            protected Context makeContext() {
                Context cx = super.makeContext();
                cx.setLanguageVersion(Context.VERSION_ES6);
                cx.setClassShutter(shutter);
                cx.setWrapFactory(wrapFactory);
                return cx;
            }
        };
        contexts.initApplicationClassLoader(ScriptEnvironment.class.getClassLoader());
        contexts.call(cx -> {
            shared = cx.initStandardObjects(null, true);
            controlMethods = ScriptControl.methods(shared);
            modelMethods = ScriptModelObject.methods(shared);
            documentMethods = ScriptDocument.methods(shared);
            pageMethods = ScriptServerPage.methods(shared);
            sessionMethods = ScriptSession.methods(shared);
            addArg = ScriptArguments.addArgMethod(shared);
            defineGlobals(cx);
            shared.sealObject();
            return null;
        });
    }

    Scriptable sharedScope() {
        return shared;
    }

    <T> T call(ContextAction<T> action) {
        return contexts.call(action);
    }

    /** A scope of its own for one request, on top of the shared one. */
    Scriptable newRequestScope(Context cx) {
        Scriptable scope = cx.newObject(shared);
        scope.setPrototype(shared);
        scope.setParentScope(null);
        return scope;
    }

    /**
     * Compiles a page's program to Java classes; a program too large for the class file format
     * is interpreted instead.
     *
     * @throws EvaluatorException when the program does not compile
     */
    Script compile(Context cx, String program, String name) {
        try {
            cx.setOptimizationLevel(9);
            return cx.compileString(program, name, 1, null);
        } catch (EvaluatorException e) {
            throw e;
        } catch (RuntimeException e) {
            cx.setOptimizationLevel(-1);
            return cx.compileString(program, name, 1, null);
        }
    }

    /** An expression of the page's author (a link argument), compiled once. */
    Script expression(Context cx, String expression) {
        return expressions.computeIfAbsent(expression, text -> {
            cx.setOptimizationLevel(-1);
            return cx.compileString(text, "expression", 1, null);
        });
    }

    ScriptControl control(VXControlClass control) {
        return new ScriptControl(shared, control, controlMethods);
    }

    ScriptModelObject modelObject(Object runtimeObject) {
        return new ScriptModelObject(shared, runtimeObject, modelMethods);
    }

    ScriptDocument document(Writer out) {
        return new ScriptDocument(shared, out, documentMethods);
    }

    ScriptSession session(PageSession session) {
        return new ScriptSession(shared, session, sessionMethods);
    }

    Map<String, ScriptMethod> pageMethods() {
        return pageMethods;
    }

    private void defineGlobals(Context cx) {
        constant("LIFETIME_PAGE", LIFETIME.PAGE.ordinal());
        constant("LIFETIME_SESSION", LIFETIME.SESSION.ordinal());
        constant("CLIENT_NONE", VXPageVariableClass.CLIENT_NONE);
        constant("CLIENT_RO", VXPageVariableClass.CLIENT_RO);
        constant("CLIENT_RW", VXPageVariableClass.CLIENT_RW);
        constant("DYNAMIC_VALUE_CONSTANT", VXDynamicValue.DYNAMIC_VALUE_CONSTANT);
        constant("DYNAMIC_VALUE_PAGE_PARAM", VXDynamicValue.DYNAMIC_VALUE_PAGE_PARAM);
        constant("DYNAMIC_VALUE_PAGE_VAR", VXDynamicValue.DYNAMIC_VALUE_PAGE_VAR);
        constant("DYNAMIC_VALUE_SESSION_VAR", VXDynamicValue.DYNAMIC_VALUE_SESSION_VAR);
        constant("DYNAMIC_VALUE_CONTROL", VXDynamicValue.DYNAMIC_VALUE_CONTROL);
        constant("DYNAMIC_VALUE_EXPRESSION", VXDynamicValue.DYNAMIC_VALUE_EXPRESSION);

        function("vxGetServerPage", (c, scope, self, args) -> ScriptServerPage.current());
        function(TEXT_FUNCTION, (c, scope, self, args) -> {
            ScriptServerPage page = ScriptServerPage.current();
            page.document().write(page.program().text((int) Context.toNumber(args[0])));
            return Undefined.instance;
        });
        function(EVALUATE_FUNCTION, (c, scope, self, args) -> {
            Object value = ScriptMethod.argument(args, 0);
            if (value != null && !(value instanceof Undefined)) {
                ScriptServerPage.current().document().write(Escaping.forHtml(ScriptValues.toText(ScriptValues.fromScript(value))));
            }
            return Undefined.instance;
        });
        function("vxParam", (c, scope, self, args) -> {
            ScriptArguments one = new ScriptArguments(shared, addArg);
            one.add(ScriptMethod.text(args, 0), ScriptMethod.argument(args, 1));
            return one;
        });
        function("VXArgClass", (c, scope, self, args) -> new ScriptArguments(shared, addArg));
        function("vxDynamicValue", (c, scope, self, args) -> c.getWrapFactory().wrap(c, shared,
                new VXDynamicValue((int) Context.toNumber(ScriptMethod.argument(args, 0)), ScriptMethod.text(args, 1)),
                VXDynamicValue.class));

        // The page's objects: parameters, variables, component objects.
        function("VXPageParameterClass", (c, scope, self, args) -> modelObject(
                new VXPageParameterClass(ScriptServerPage.current(), ScriptMethod.text(args, 0), ScriptMethod.text(args, 1))));
        function("VXPageVariableClass", (c, scope, self, args) -> modelObject(new ScriptPageVariable(
                ScriptServerPage.current(), ScriptMethod.text(args, 0), lifeTime(args, 1),
                (int) Context.toNumber(ScriptMethod.argument(args, 2)), ScriptMethod.text(args, 3), ScriptMethod.text(args, 4))));
        function("VXTarnObjectClass", (c, scope, self, args) -> modelObject(new ScriptComponentObject(
                ScriptServerPage.current(), ScriptMethod.text(args, 0), lifeTime(args, 1), ScriptMethod.text(args, 2),
                ScriptMethod.text(args, 3), credential(args, 4), credential(args, 5), ScriptMethod.text(args, 6))));

        // The controls, with the arguments the generated code passes (READONLY stays in the tag).
        function("VXTextClass", (c, scope, self, args) -> control(
                new VXTextClass(ScriptServerPage.current(), ScriptMethod.text(args, 0), ScriptMethod.text(args, 1))));
        function("VXPasswordClass", (c, scope, self, args) -> control(
                new VXPasswordClass(ScriptServerPage.current(), ScriptMethod.text(args, 0), ScriptMethod.text(args, 1))));
        function("VXButtonClass", (c, scope, self, args) -> control(
                new VXButtonClass(ScriptServerPage.current(), ScriptMethod.text(args, 0), ScriptMethod.text(args, 1))));
        function("VXImageClass", (c, scope, self, args) -> control(
                new VXImageClass(ScriptServerPage.current(), ScriptMethod.text(args, 0), ScriptMethod.text(args, 1))));
        function("VXCheckBoxClass", (c, scope, self, args) -> control(new VXCheckBoxClass(ScriptServerPage.current(),
                ScriptMethod.text(args, 0), Context.toBoolean(ScriptMethod.argument(args, 1)))));
        function("VXRadioGroupClass", (c, scope, self, args) -> control(
                new VXRadioGroupClass(ScriptServerPage.current(), ScriptMethod.text(args, 0), ScriptMethod.text(args, 1))));
        function("VXTextAreaClass", (c, scope, self, args) -> control(
                new VXTextAreaClass(ScriptServerPage.current(), ScriptMethod.text(args, 0), ScriptMethod.text(args, 1))));
        function("VXDropDownListClass", (c, scope, self, args) -> control(
                new VXDropDownListClass(ScriptServerPage.current(), ScriptMethod.text(args, 0), ScriptMethod.text(args, 1))));
        function("VXStaticTextClass", (c, scope, self, args) -> control(
                new VXStaticTextClass(ScriptServerPage.current(), ScriptMethod.text(args, 0), ScriptMethod.text(args, 1))));
        function("VXLinkClass", (c, scope, self, args) -> control(
                new VXLinkClass(ScriptServerPage.current(), ScriptMethod.text(args, 0), ScriptMethod.text(args, 1))));
        // new VXWebTabulaClass(this, name, serverSideState, connection, source, parameters, pageSize): the
        // first argument is whatever "this" is in the page's factory function; the page is the current one.
        function("VXWebTabulaClass", (c, scope, self, args) -> control(new VXWebTabulaClass(ScriptServerPage.current(),
                ScriptMethod.text(args, 1), Context.toBoolean(ScriptMethod.argument(args, 2)),
                (VXTarnConnection) javaArgument(args, 3), (VXTabulaSourceClass) javaArgument(args, 4),
                (VXConnectionParmsClass) javaArgument(args, 5), (int) Context.toNumber(ScriptMethod.argument(args, 6)))));
        javaClass(cx, VXTarnConnection.class);
        javaClass(cx, VXTabulaSourceClass.class);
        javaClass(cx, VXConnectionParmsClass.class);
    }

    private void constant(String name, int value) {
        ScriptableObject.defineProperty(shared, name, value, ScriptableObject.READONLY | ScriptableObject.PERMANENT);
    }

    private void function(String name, ScriptMethod.Body body) {
        ScriptableObject.defineProperty(shared, name, new ScriptMethod(shared, name, body),
                ScriptableObject.READONLY | ScriptableObject.PERMANENT);
    }

    private void javaClass(Context cx, Class<?> type) {
        ScriptableObject.defineProperty(shared, type.getSimpleName(), cx.getWrapFactory().wrapJavaClass(cx, shared, type),
                ScriptableObject.READONLY | ScriptableObject.PERMANENT);
    }

    private static LIFETIME lifeTime(Object[] args, int index) {
        return (int) Context.toNumber(ScriptMethod.argument(args, index)) == LIFETIME.SESSION.ordinal()
                ? LIFETIME.SESSION : LIFETIME.PAGE;
    }

    /** A component's user id or password: a text, or a vxDynamicValue. */
    private static Object credential(Object[] args, int index) {
        Object value = ScriptValues.fromScript(ScriptMethod.argument(args, index));
        return value instanceof VXDynamicValue ? value : ScriptMethod.text(args, index);
    }

    private static Object javaArgument(Object[] args, int index) {
        return ScriptValues.fromScript(ScriptMethod.argument(args, index));
    }
}
