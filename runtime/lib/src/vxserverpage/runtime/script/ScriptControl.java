package vxserverpage.runtime.script;

import java.util.Map;
import org.mozilla.javascript.Scriptable;
import org.mozilla.javascript.ScriptRuntime;
import org.mozilla.javascript.Undefined;
import vxserverpage.runtime.VXCheckBoxClass;
import vxserverpage.runtime.VXControlClass;
import vxserverpage.runtime.VXDropDownListClass;
import vxserverpage.runtime.VXLinkClass;
import vxserverpage.runtime.VXRadioGroupClass;

/**
 * A control of the page as its scripts see it: the runtime's control object (its {@code value},
 * {@code visible}, {@code enabled} and methods), and the methods that the page's generated code
 * calls on it: {@code Initialize(page)}, {@code SetBinding(component, attribute)} and the
 * attribute methods of its rewritten tag. The attribute methods answer the value itself: the
 * page's EVALUATE escapes it where it writes it.
 */
final class ScriptControl extends ScriptJavaObject {
    private static final long serialVersionUID = 1L;

    private final transient Map<String, ScriptMethod> methods;

    ScriptControl(Scriptable scope, VXControlClass control, Map<String, ScriptMethod> methods) {
        super(scope, control, control.getClass());
        this.methods = methods;
    }

    VXControlClass control() {
        return (VXControlClass) javaObject;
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

    /** The methods of every control, made once for the environment's shared scope. */
    static Map<String, ScriptMethod> methods(Scriptable sharedScope) {
        return Map.of(
                "Initialize", new ScriptMethod(sharedScope, "Initialize", (cx, scope, self, args) -> {
                    ScriptServerPage.current().initializeControl(of(self).control());
                    return self;
                }),
                "SetBinding", new ScriptMethod(sharedScope, "SetBinding", (cx, scope, self, args) -> {
                    ScriptServerPage.current().bind(of(self).control(), ScriptMethod.text(args, 0), ScriptMethod.text(args, 1));
                    return Undefined.instance;
                }),
                "GetValueAttribute", new ScriptMethod(sharedScope, "GetValueAttribute", (cx, scope, self, args) -> {
                    String text = of(self).control().getValueAsText();
                    return text == null ? "" : text;
                }),
                "GetDisabledAttribute", new ScriptMethod(sharedScope, "GetDisabledAttribute",
                        (cx, scope, self, args) -> of(self).control().getDisabledAttribute()),
                "GetCheckedAttribute", new ScriptMethod(sharedScope, "GetCheckedAttribute", (cx, scope, self, args) -> {
                    VXControlClass control = of(self).control();
                    if (control instanceof VXCheckBoxClass box) return box.getCheckedAttribute();
                    if (control instanceof VXRadioGroupClass group) {
                        Object value = ScriptMethod.argument(args, 0);
                        return value == null || value instanceof Undefined ? group.getCheckedAttribute()
                                : group.getCheckedAttribute(ScriptMethod.text(args, 0));
                    }
                    throw ScriptRuntime.typeError(control.getName() + " is no checkbox or radio button");
                }),
                "GetSelectedAttribute", new ScriptMethod(sharedScope, "GetSelectedAttribute", (cx, scope, self, args) -> {
                    if (of(self).control() instanceof VXDropDownListClass list) return list.getSelectedAttribute(ScriptMethod.text(args, 0));
                    throw ScriptRuntime.typeError(of(self).control().getName() + " is no list");
                }),
                "GetHREFAttribute", new ScriptMethod(sharedScope, "GetHREFAttribute", (cx, scope, self, args) -> {
                    if (of(self).control() instanceof VXLinkClass link) return link.getHref();
                    throw ScriptRuntime.typeError(of(self).control().getName() + " is no link");
                }));
    }

    private static ScriptControl of(Scriptable self) {
        if (self instanceof ScriptControl control) return control;
        throw ScriptRuntime.typeError("a control's method was called on something else");
    }
}
