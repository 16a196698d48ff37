package vxserverpage.runtime;

import java.util.Map;

/**
 * Evaluates an expression of the page's author (a link argument bound to an expression) over
 * the page's names: its parameters, variables, controls' values and component objects.
 */
public interface ExpressionEvaluator {
    /**
     * @throws Exception when the expression does not evaluate; the message says why
     */
    Object evaluate(String expression, Map<String, Object> names) throws Exception;
}
