package vxserverpage.runtime.script;

import vxserverpage.runtime.IPageHost;
import vxserverpage.runtime.LIFETIME;
import vxserverpage.runtime.ValueType;
import vxserverpage.runtime.VXPageVariableClass;

/**
 * A page variable of a script page. It declares no type: it keeps what scripts assign, and
 * reads a text that comes from outside (its initial value, the page state, a post, a bound field)
 * by the rule of {@link ScriptValues#fromText}, so a counter that starts as "0" counts.
 */
final class ScriptPageVariable extends VXPageVariableClass {
    ScriptPageVariable(IPageHost host, String name, LIFETIME lifeTime, int clientAccess, String initialValue,
            String sessionName) {
        super(host, name, lifeTime, clientAccess, ValueType.SCRIPT, ScriptValues.fromText(initialValue), sessionName);
    }

    /** A value from outside the scripts: a text is read as a number or a boolean when it is one. */
    @Override
    public void setValue(Object value) {
        super.setValue(value instanceof String text ? ScriptValues.fromText(text) : ScriptValues.fromScript(value));
    }

    /** What a script assigned, kept as it is (a text stays a text). */
    void setScriptValue(Object value) {
        super.setValue(ScriptValues.fromScript(value));
    }

    @Override
    public String getValueAsText() {
        return ScriptValues.toText(getValue());
    }
}
