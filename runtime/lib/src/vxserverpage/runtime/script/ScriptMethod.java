package vxserverpage.runtime.script;

import org.mozilla.javascript.BaseFunction;
import org.mozilla.javascript.Context;
import org.mozilla.javascript.ScriptRuntime;
import org.mozilla.javascript.Scriptable;

/**
 * A function that page scripts call and Java carries out: a method of one of the page's script
 * objects, a constructor of a runtime class, or a global of the runtime. Called with
 * {@code new}, it answers what its body answers, as a call does.
 */
final class ScriptMethod extends BaseFunction {
    private static final long serialVersionUID = 1L;

    /** What the function does; {@code self} is the object it was called on. */
    @FunctionalInterface
    interface Body {
        Object call(Context cx, Scriptable scope, Scriptable self, Object[] args);
    }

    private final String name;
    private final transient Body body;

    /** A function whose scope and prototype are those of the shared scope. */
    ScriptMethod(Scriptable sharedScope, String name, Body body) {
        this.name = name;
        this.body = body;
        ScriptRuntime.setFunctionProtoAndParent(this, sharedScope);
    }

    @Override
    public Object call(Context cx, Scriptable scope, Scriptable thisObj, Object[] args) {
        return body.call(cx, scope, thisObj, args);
    }

    @Override
    public Scriptable construct(Context cx, Scriptable scope, Object[] args) {
        Object made = body.call(cx, scope, null, args);
        if (made instanceof Scriptable object) return object;
        throw ScriptRuntime.typeError(name + " is no constructor");
    }

    @Override
    public String getFunctionName() {
        return name;
    }

    /** The argument at that place, or undefined. */
    static Object argument(Object[] args, int index) {
        return index < args.length ? args[index] : org.mozilla.javascript.Undefined.instance;
    }

    /** The argument at that place as a text; null and undefined are the empty text. */
    static String text(Object[] args, int index) {
        Object value = argument(args, index);
        return value == null || value instanceof org.mozilla.javascript.Undefined ? "" : ScriptValues.toText(ScriptValues.fromScript(value));
    }
}
