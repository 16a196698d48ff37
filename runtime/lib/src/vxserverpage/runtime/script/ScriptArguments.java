package vxserverpage.runtime.script;

import java.util.ArrayList;
import java.util.List;
import org.mozilla.javascript.ScriptRuntime;
import org.mozilla.javascript.Scriptable;
import org.mozilla.javascript.ScriptableObject;
import org.mozilla.javascript.Undefined;
import vxserverpage.runtime.VXArgClass;

/**
 * Arguments of a redirect as page scripts make them: {@code vxParam(name, value)} makes one,
 * {@code new VXArgClass()} an empty list that {@code addArg(name, value)} fills, and
 * {@code vxPage.Redirect(destination, ...)} takes any number of them (or null). Values are taken
 * as the page shows them: a number as JavaScript writes it.
 */
final class ScriptArguments extends ScriptableObject {
    private static final long serialVersionUID = 1L;

    /** The arguments as name and text, in order. */
    private final transient List<String[]> arguments = new ArrayList<>();

    ScriptArguments(Scriptable sharedScope, ScriptMethod addArg) {
        setPrototype(ScriptableObject.getObjectPrototype(sharedScope));
        super.put("addArg", this, addArg);
    }

    @Override
    public String getClassName() {
        return "VXArgClass";
    }

    void add(String name, Object value) {
        arguments.add(new String[] {name, ScriptValues.toText(ScriptValues.fromScript(value))});
    }

    /** The arguments of a Redirect call from the argument at {@code first} on; null when there are none. */
    static VXArgClass collect(Object[] args, int first) {
        VXArgClass all = new VXArgClass();
        for (int i = first; i < args.length; i++) {
            if (args[i] == null || args[i] instanceof Undefined) continue;
            if (!(args[i] instanceof ScriptArguments given)) {
                throw ScriptRuntime.typeError("Redirect takes vxParam(name, value) or a VXArgClass, not " + ScriptRuntime.toString(args[i]));
            }
            for (String[] argument : given.arguments) all.addArg(argument[0], argument[1]);
        }
        return all.size() == 0 ? null : all;
    }

    static ScriptMethod addArgMethod(Scriptable sharedScope) {
        return new ScriptMethod(sharedScope, "addArg", (cx, scope, self, args) -> {
            if (!(self instanceof ScriptArguments list)) throw ScriptRuntime.typeError("addArg of something other than a VXArgClass");
            list.add(ScriptMethod.text(args, 0), ScriptMethod.argument(args, 1));
            return Undefined.instance;
        });
    }
}
