package vxserverpage.runtime.script;

import java.util.Map;
import org.mozilla.javascript.Context;
import vxserverpage.runtime.ExpressionEvaluator;

/**
 * A link argument bound to an expression ({@code DYNAMIC_VALUE_EXPRESSION}, "quantity * unitPrice")
 * on a script page: JavaScript, evaluated over the page's own names as its scripts see them.
 */
final class ScriptExpressionEvaluator implements ExpressionEvaluator {
    private final ScriptEnvironment environment;

    ScriptExpressionEvaluator(ScriptEnvironment environment) {
        this.environment = environment;
    }

    /** The names are the page's script names; the map of the event model is not needed. */
    @Override
    public Object evaluate(String expression, Map<String, Object> names) {
        ScriptServerPage page = ScriptServerPage.current();
        Context cx = Context.getCurrentContext();
        return ScriptValues.fromScript(environment.expression(cx, expression).exec(cx, page.scope()));
    }
}
