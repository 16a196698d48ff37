package vxserverpage.runtime.script;

import org.mozilla.javascript.Context;
import org.mozilla.javascript.Scriptable;
import org.mozilla.javascript.ScriptableObject;
import vxserverpage.runtime.TabulaEventHandlers;

/**
 * A Tabula object's events as the page's functions named after it ({@code orderLines_BeforeRetrieve},
 * {@code orderLines_OnDBError(sqlDBCode, sqlErrText, sqlSyntax, buffer, row)}, ...), called with the
 * grid as {@code this}. A handler that returns nothing gives the event's default answer (true), as
 * one the page does not have. The texts OnDBError receives are Java strings, as the generated
 * code of a JSP page has them ({@code sqlErrText.length()}).
 */
final class ScriptTabulaEvents implements TabulaEventHandlers {
    private final ScriptServerPage page;
    private final String gridName;

    ScriptTabulaEvents(ScriptServerPage page, String gridName) {
        this.page = page;
        this.gridName = gridName;
    }

    @Override
    public boolean handles(String event) {
        return page.hasFunction(function(event));
    }

    @Override
    public void beforeBinding() {
        call("BeforeBinding");
    }

    @Override
    public boolean beforeRetrieve() {
        return ScriptServerPage.answer(call("BeforeRetrieve"), true);
    }

    @Override
    public void afterRetrieve(int numRows) {
        call("AfterRetrieve", numRows);
    }

    @Override
    public boolean beforeUpdate() {
        return ScriptServerPage.answer(call("BeforeUpdate"), true);
    }

    @Override
    public void afterUpdate() {
        call("AfterUpdate");
    }

    @Override
    public boolean validate() {
        return ScriptServerPage.answer(call("Validate"), true);
    }

    @Override
    public void validationError() {
        call("ValidationError");
    }

    @Override
    public boolean beforeAction() {
        return ScriptServerPage.answer(call("BeforeAction"), true);
    }

    @Override
    public void afterAction() {
        call("AfterAction");
    }

    @Override
    public boolean onDBError(int sqlDBCode, String sqlErrText, String sqlSyntax, String buffer, int row) {
        return ScriptServerPage.answer(call("OnDBError", sqlDBCode, javaText(sqlErrText), javaText(sqlSyntax),
                javaText(buffer), row), true);
    }

    private Object call(String event, Object... args) {
        Object self = ScriptableObject.getProperty(page.scope(), gridName);
        return page.callHandler(function(event), self instanceof Scriptable grid ? grid : page, args);
    }

    private Object javaText(String text) {
        if (text == null) return null;
        Context cx = Context.getCurrentContext();
        return cx.getWrapFactory().wrap(cx, page.scope(), text, String.class);
    }

    private String function(String event) {
        return gridName + "_" + event;
    }
}
