package vxserverpage.runtime.script;

import java.io.Serializable;
import java.util.Map;
import org.mozilla.javascript.ScriptRuntime;
import org.mozilla.javascript.Scriptable;
import org.mozilla.javascript.ScriptableObject;
import org.mozilla.javascript.Undefined;
import vxserverpage.runtime.PageSession;

/**
 * The user's session as page scripts reach it ({@code vxSession.GetValue(name)},
 * {@code vxSession.SetValue(name, value)}), as the JSP pages' {@code VXSessionClass} does. Only a
 * Serializable value is kept: a session keeps nothing else.
 */
final class ScriptSession extends ScriptableObject {
    private static final long serialVersionUID = 1L;

    private final transient PageSession session;
    private final transient Map<String, ScriptMethod> methods;

    ScriptSession(Scriptable sharedScope, PageSession session, Map<String, ScriptMethod> methods) {
        this.session = session;
        this.methods = methods;
        setPrototype(ScriptableObject.getObjectPrototype(sharedScope));
    }

    @Override
    public String getClassName() {
        return "VXSession";
    }

    @Override
    public boolean has(String name, Scriptable start) {
        return methods.containsKey(name) || super.has(name, start);
    }

    @Override
    public Object get(String name, Scriptable start) {
        ScriptMethod method = methods.get(name);
        return method != null ? method : super.get(name, start);
    }

    static Map<String, ScriptMethod> methods(Scriptable sharedScope) {
        return Map.of(
                "GetValue", new ScriptMethod(sharedScope, "GetValue",
                        (cx, scope, self, args) -> ScriptValues.toScript(of(self).session.get(ScriptMethod.text(args, 0)), scope)),
                "SetValue", new ScriptMethod(sharedScope, "SetValue", (cx, scope, self, args) -> {
                    String name = ScriptMethod.text(args, 0);
                    Object value = ScriptValues.fromScript(ScriptMethod.argument(args, 1));
                    if (value != null && !(value instanceof Serializable)) {
                        throw ScriptRuntime.typeError("the session value " + name + " is not Serializable");
                    }
                    of(self).session.set(name, (Serializable) value);
                    return Undefined.instance;
                }));
    }

    private static ScriptSession of(Scriptable self) {
        if (self instanceof ScriptSession session) return session;
        throw ScriptRuntime.typeError("a method of vxSession was called on something else");
    }
}
