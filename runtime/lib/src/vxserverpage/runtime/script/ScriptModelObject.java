package vxserverpage.runtime.script;

import java.util.Map;
import org.mozilla.javascript.ScriptRuntime;
import org.mozilla.javascript.Scriptable;
import org.mozilla.javascript.ScriptableObject;
import org.mozilla.javascript.Undefined;
import vxserverpage.runtime.VXPageParameterClass;

/**
 * A parameter, variable or component object of the page as its generated code handles it
 * ({@code this.variables.count}): {@code Initialize(page)} answers the value for the page's
 * name of the same spelling, {@code Save(page, value)} takes it back. The runtime object behind it
 * is a {@link VXPageParameterClass}, a {@link ScriptPageVariable} or a {@link ScriptComponentObject}.
 */
final class ScriptModelObject extends ScriptableObject {
    private static final long serialVersionUID = 1L;

    private final transient Object runtimeObject;
    private final transient Map<String, ScriptMethod> methods;

    ScriptModelObject(Scriptable sharedScope, Object runtimeObject, Map<String, ScriptMethod> methods) {
        this.runtimeObject = runtimeObject;
        this.methods = methods;
        setPrototype(ScriptableObject.getObjectPrototype(sharedScope));
    }

    Object runtimeObject() {
        return runtimeObject;
    }

    @Override
    public String getClassName() {
        return runtimeObject.getClass().getSimpleName();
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

    /** The methods of every parameter, variable and component object, made once for the shared scope. */
    static Map<String, ScriptMethod> methods(Scriptable sharedScope) {
        return Map.of(
                "Initialize", new ScriptMethod(sharedScope, "Initialize", (cx, scope, self, args) -> {
                    Object runtime = of(self).runtimeObject;
                    if (runtime instanceof VXPageParameterClass parameter) return parameter.getValue();
                    if (runtime instanceof ScriptPageVariable variable) return ScriptValues.toScript(variable.getValue(), scope);
                    ScriptComponentObject component = (ScriptComponentObject) runtime;
                    component.initialize();
                    return ScriptValues.toScript(component.getVarValue(), scope);
                }),
                "Save", new ScriptMethod(sharedScope, "Save", (cx, scope, self, args) -> {
                    Object runtime = of(self).runtimeObject;
                    Object value = ScriptMethod.argument(args, 1);
                    if (runtime instanceof VXPageParameterClass parameter) {
                        parameter.setValue(ScriptMethod.text(args, 1));
                    } else if (runtime instanceof ScriptPageVariable variable) {
                        variable.setScriptValue(value);
                        variable.save();
                    } else {
                        ScriptComponentObject component = (ScriptComponentObject) runtime;
                        if (!(value instanceof Undefined)) component.setVarValue(ScriptValues.fromScript(value));
                        component.save();
                    }
                    return Undefined.instance;
                }));
    }

    private static ScriptModelObject of(Scriptable self) {
        if (self instanceof ScriptModelObject object) return object;
        throw ScriptRuntime.typeError("a page object's method was called on something else");
    }
}
