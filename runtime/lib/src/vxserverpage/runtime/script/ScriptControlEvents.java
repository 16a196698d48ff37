package vxserverpage.runtime.script;

import org.mozilla.javascript.Context;
import org.mozilla.javascript.Scriptable;
import org.mozilla.javascript.ScriptableObject;
import vxserverpage.runtime.ControlEventHandlers;

/**
 * A control's events as the page's functions named after it ({@code quantityBox_Validate},
 * {@code size_ItemChanged}, ...). Validate and ValidationError get the posted value as the
 * generated code expects it: a text as a Java string ({@code sNewValue.length()}), a checkbox's
 * as a boolean. A handler that returns nothing accepts the value.
 */
final class ScriptControlEvents implements ControlEventHandlers {
    private final ScriptServerPage page;
    private final String controlName;

    ScriptControlEvents(ScriptServerPage page, String controlName) {
        this.page = page;
        this.controlName = controlName;
    }

    @Override
    public boolean handles(String event) {
        return page.hasFunction(function(event));
    }

    @Override
    public boolean validate(Object newValue) {
        return ScriptServerPage.answer(call("Validate", posted(newValue)), true);
    }

    @Override
    public void validationError(Object newValue) {
        call("ValidationError", posted(newValue));
    }

    @Override
    public void itemChanged() {
        call("ItemChanged");
    }

    @Override
    public void serverAction() {
        call("ServerAction");
    }

    private Object call(String event, Object... args) {
        Object self = ScriptableObject.getProperty(page.scope(), controlName);
        return page.callHandler(function(event), self instanceof Scriptable control ? control : page, args);
    }

    private Object posted(Object value) {
        if (!(value instanceof String text)) return value;
        Context cx = Context.getCurrentContext();
        return cx.getWrapFactory().wrap(cx, page.scope(), text, String.class);
    }

    private String function(String event) {
        return controlName + "_" + event;
    }
}
