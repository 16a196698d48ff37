package vxserverpage.runtime.script;

import java.util.ArrayList;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import java.util.function.Function;
import org.mozilla.javascript.ScriptRuntime;
import org.mozilla.javascript.Scriptable;
import org.mozilla.javascript.ScriptableObject;

/**
 * One of the page's collections ({@code this.parameters}, {@code this.variables},
 * {@code this.tarnObjects}, {@code this.controls}) that its object model function fills by name.
 * It keeps the order in which the page made its objects: the event model runs them in that order.
 */
final class ScriptObjectCollection extends ScriptableObject {
    private static final long serialVersionUID = 1L;

    private final String name;
    private final transient Map<String, Object> entries = new LinkedHashMap<>();
    /** What the collection keeps for a name the page sets to null (the controls: an unknown control). */
    private final transient Function<String, Object> forNull;

    ScriptObjectCollection(Scriptable sharedScope, String name, Function<String, Object> forNull) {
        this.name = name;
        this.forNull = forNull;
        setPrototype(ScriptableObject.getObjectPrototype(sharedScope));
    }

    @Override
    public String getClassName() {
        return "Collection";
    }

    @Override
    public boolean has(String key, Scriptable start) {
        return entries.containsKey(key);
    }

    @Override
    public Object get(String key, Scriptable start) {
        Object entry = entries.get(key);
        return entry != null ? entry : super.get(key, start);
    }

    @Override
    public void put(String key, Scriptable start, Object value) {
        entries.put(key, value == null && forNull != null ? forNull.apply(key) : value);
    }

    @Override
    public Object[] getIds() {
        return entries.keySet().toArray();
    }

    boolean contains(String key) {
        return entries.containsKey(key);
    }

    /** The runtime objects of the entries, in the page's order; an entry of another kind is an error of the page. */
    <T> List<T> runtimeObjects(Class<T> type, Function<Object, Object> runtimeObjectOf) {
        List<T> objects = new ArrayList<>();
        for (Map.Entry<String, Object> entry : entries.entrySet()) {
            Object runtime = entry.getValue() == null ? null : runtimeObjectOf.apply(entry.getValue());
            if (!type.isInstance(runtime)) {
                throw ScriptRuntime.typeError("this." + name + "." + entry.getKey() + " is no "
                        + type.getSimpleName() + " of the runtime");
            }
            objects.add(type.cast(runtime));
        }
        return objects;
    }
}
