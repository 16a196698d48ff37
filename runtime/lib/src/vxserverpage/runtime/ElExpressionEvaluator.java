package vxserverpage.runtime;

import jakarta.el.ArrayELResolver;
import jakarta.el.BeanELResolver;
import jakarta.el.CompositeELResolver;
import jakarta.el.ELContext;
import jakarta.el.ELResolver;
import jakarta.el.ExpressionFactory;
import jakarta.el.FunctionMapper;
import jakarta.el.ListELResolver;
import jakarta.el.MapELResolver;
import jakarta.el.ResourceBundleELResolver;
import jakarta.el.StaticFieldELResolver;
import jakarta.el.ValueExpression;
import jakarta.el.VariableMapper;
import java.util.Map;
import java.util.concurrent.ConcurrentHashMap;

/**
 * The JSP pages' expression evaluator: Jakarta Expression Language, which every servlet
 * container that runs JSP has ({@code quantity * unitPrice}, {@code customer.name}).
 *
 * <p>An expression is parsed once and kept (the pages' expressions are few and fixed), and the
 * factory and the resolvers are made once: both are costly to build and safe to share between
 * requests. Each evaluation gets a small context of its own whose top-level names are the
 * given map's non-null entries, resolved as an {@code ELProcessor}'s defined beans are, before
 * the standard resolvers (static fields of imported classes, maps, resource bundles, lists,
 * arrays, bean properties).
 */
public final class ElExpressionEvaluator implements ExpressionEvaluator {
    /** More distinct expressions than any set of pages has: past it the kept ones are dropped and parsed again. */
    private static final int MAX_KEPT_EXPRESSIONS = 4096;

    private static final ExpressionFactory FACTORY = ExpressionFactory.newInstance();
    private static final ELResolver RESOLVER = standardResolver();

    private final Map<String, ValueExpression> parsed = new ConcurrentHashMap<>();

    @Override
    public Object evaluate(String expression, Map<String, Object> names) {
        NamesContext context = new NamesContext(names);
        ValueExpression value = parsed.get(expression);
        if (value == null) {
            value = FACTORY.createValueExpression(context, "${" + expression + "}", Object.class);
            if (parsed.size() >= MAX_KEPT_EXPRESSIONS) parsed.clear();
            parsed.put(expression, value);
        }
        return value.getValue(context);
    }

    private static ELResolver standardResolver() {
        CompositeELResolver resolver = new CompositeELResolver();
        resolver.add(new NamesResolver());
        resolver.add(FACTORY.getStreamELResolver());
        resolver.add(new StaticFieldELResolver());
        resolver.add(new MapELResolver());
        resolver.add(new ResourceBundleELResolver());
        resolver.add(new ListELResolver());
        resolver.add(new ArrayELResolver());
        resolver.add(new BeanELResolver());
        return resolver;
    }

    /** One evaluation's context: the names it resolves, no functions or variables of its own. */
    private static final class NamesContext extends ELContext {
        NamesContext(Map<String, Object> names) {
            putContext(NamesResolver.class, names);
        }

        @Override
        public ELResolver getELResolver() {
            return RESOLVER;
        }

        @Override
        public FunctionMapper getFunctionMapper() {
            return null;
        }

        @Override
        public VariableMapper getVariableMapper() {
            return null;
        }
    }

    /**
     * Resolves a top-level name to the evaluation's value of that name; a name whose value is
     * null is left to the other resolvers (it is not defined), as with {@code ELProcessor}.
     * Read-only: an expression does not assign to the page's names.
     */
    private static final class NamesResolver extends ELResolver {
        private static Object valueOf(ELContext context, Object base, Object property) {
            if (base != null || !(property instanceof String name)) return null;
            @SuppressWarnings("unchecked")
            Map<String, Object> names = (Map<String, Object>) context.getContext(NamesResolver.class);
            return names == null ? null : names.get(name);
        }

        @Override
        public Object getValue(ELContext context, Object base, Object property) {
            Object value = valueOf(context, base, property);
            if (value != null) context.setPropertyResolved(base, property);
            return value;
        }

        @Override
        public Class<?> getType(ELContext context, Object base, Object property) {
            Object value = valueOf(context, base, property);
            if (value == null) return null;
            context.setPropertyResolved(base, property);
            return value.getClass();
        }

        @Override
        public void setValue(ELContext context, Object base, Object property, Object value) {
            if (valueOf(context, base, property) != null) {
                throw new jakarta.el.PropertyNotWritableException("the page's name " + property + " cannot be assigned");
            }
        }

        @Override
        public boolean isReadOnly(ELContext context, Object base, Object property) {
            if (valueOf(context, base, property) == null) return false;
            context.setPropertyResolved(base, property);
            return true;
        }

        @Override
        public Class<?> getCommonPropertyType(ELContext context, Object base) {
            return base == null ? String.class : null;
        }
    }
}
