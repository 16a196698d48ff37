package vxserverpage.runtime.script;

import java.lang.reflect.Method;
import java.lang.reflect.Modifier;
import org.mozilla.javascript.Context;
import org.mozilla.javascript.NativeJavaObject;
import org.mozilla.javascript.Scriptable;

/**
 * A Java object as a page's scripts see it: its public fields and methods (through Rhino), and
 * its properties also by the names the page's bindings and link arguments give them, with a
 * capital first letter: {@code account.Balance} reads {@code getBalance()} and
 * {@code account.Balance = 5} calls {@code setBalance(5)}, as in the JSP pages.
 */
class ScriptJavaObject extends NativeJavaObject {
    private static final long serialVersionUID = 1L;

    ScriptJavaObject(Scriptable scope, Object javaObject, Class<?> staticType) {
        super(scope, javaObject, staticType);
    }

    @Override
    public boolean has(String name, Scriptable start) {
        return super.has(name, start) || accessor(javaObject, "get", name, 0) != null;
    }

    @Override
    public Object get(String name, Scriptable start) {
        Object member = super.get(name, start);
        if (member != NOT_FOUND && member != null || !isPropertyName(name)) return member;
        Method getter = accessor(javaObject, "get", name, 0);
        if (getter == null) return member;
        try {
            Object value = getter.invoke(javaObject);
            Context cx = Context.getCurrentContext();
            return cx.getWrapFactory().wrap(cx, getParentScope(), value, getter.getReturnType());
        } catch (ReflectiveOperationException e) {
            throw Context.throwAsScriptRuntimeEx(e.getCause() != null ? e.getCause() : e);
        }
    }

    @Override
    public void put(String name, Scriptable start, Object value) {
        if (!isPropertyName(name) || super.has(name, start)) {
            super.put(name, start, value);
            return;
        }
        Method setter = accessor(javaObject, "set", name, 1);
        if (setter == null) {
            super.put(name, start, value);
            return;
        }
        try {
            setter.invoke(javaObject, Context.jsToJava(value, setter.getParameterTypes()[0]));
        } catch (ReflectiveOperationException e) {
            throw Context.throwAsScriptRuntimeEx(e.getCause() != null ? e.getCause() : e);
        }
    }

    private static boolean isPropertyName(String name) {
        return !name.isEmpty() && Character.isUpperCase(name.charAt(0));
    }

    /** The public accessor prefix + name with that many parameters, declared by a public type, or null. */
    static Method accessor(Object target, String prefix, String name, int parameters) {
        if (target == null || name.isEmpty() || !Character.isUpperCase(name.charAt(0))) return null;
        for (Method method : target.getClass().getMethods()) {
            if (method.getName().equals(prefix + name) && method.getParameterCount() == parameters
                    && Modifier.isPublic(method.getDeclaringClass().getModifiers())) {
                return method;
            }
        }
        return null;
    }
}
