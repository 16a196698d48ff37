package vxserverpage.runtime;

import jakarta.el.ELProcessor;
import java.util.Map;

/**
 * The JSP pages' expression evaluator: Jakarta Expression Language, which every servlet
 * container that runs JSP has ({@code quantity * unitPrice}, {@code customer.name}).
 */
public final class ElExpressionEvaluator implements ExpressionEvaluator {
    @Override
    public Object evaluate(String expression, Map<String, Object> names) {
        ELProcessor processor = new ELProcessor();
        names.forEach((name, value) -> {
            if (value != null) processor.defineBean(name, value);
        });
        return processor.eval(expression);
    }
}
