package vxserverpage.runtime.script;

import java.lang.reflect.InvocationTargetException;
import java.lang.reflect.Method;
import java.math.BigDecimal;
import vxserverpage.runtime.ControlBinding;
import vxserverpage.runtime.VXCheckBoxClass;
import vxserverpage.runtime.VXControlClass;

/**
 * A control bound to a property of a component object ({@code SetBinding("account", "Balance")}):
 * read through {@code getBalance()}, written through {@code setBalance(...)} when the component
 * has it. The script page names no data type, so the conversions are chosen by the Java types of
 * the accessors, with the JSP page's rules for the same types: a field shows the value as Java
 * writes it and converts its text to the setter's type; a checkbox is checked by true, a number
 * other than 0 or the character 'T', and writes 1 or 0, 'T' or 'F', "true" or "false". The
 * components' decimal type {@code BCD.Decimal} goes through the site's
 * {@code com.varnok.CORBA.jdbc11} converters, as in the JSP pages. A property without a setter is
 * read only; every other bound property is written on each accepted post, as in a JSP page.
 */
final class ComponentPropertyBinding implements ControlBinding {
    private static final String DECIMAL = "BCD.Decimal";

    private final ScriptServerPage page;
    private final String component;
    private final String property;

    ComponentPropertyBinding(ScriptServerPage page, String component, String property) {
        this.page = page;
        this.component = component;
        this.property = property;
    }

    @Override
    public void read(VXControlClass control) {
        try {
            control.setControlValue(control instanceof VXCheckBoxClass ? (Object) checkedNow() : textNow());
        } catch (Exception e) {
            page.ReportError("getBindValue() to Tarn component " + component + ".get" + property, "An exception thrown",
                    cause(e).toString());
        }
    }

    @Override
    public void write(VXControlClass control) {
        try {
            Object target = target();
            Method setter = ScriptJavaObject.accessor(target, "set", property, 1);
            if (setter == null) return;
            Class<?> type = setter.getParameterTypes()[0];
            Object value = control.getControlValue() instanceof Boolean checked
                    ? checkedAs(type, checked)
                    : textAs(type, String.valueOf(control.getControlValue()), target.getClass().getClassLoader());
            setter.invoke(target, value);
        } catch (Exception e) {
            page.ReportError("setBindValue() to Tarn component " + component + ".set" + property, "An exception thrown",
                    cause(e).toString());
        }
    }

    private Object target() {
        Object target = page.componentObject(component);
        if (target == null) throw new IllegalStateException("the component object " + component + " is not there");
        return target;
    }

    private Object propertyNow() throws ReflectiveOperationException {
        Object target = target();
        Method getter = ScriptJavaObject.accessor(target, "get", property, 0);
        if (getter == null) throw new NoSuchMethodException(target.getClass().getName() + ".get" + property + "()");
        return getter.invoke(target);
    }

    private String textNow() throws ReflectiveOperationException {
        Object value = propertyNow();
        if (value != null && value.getClass().getName().equals(DECIMAL)) {
            value = converter(value.getClass().getClassLoader(), "SQL", "getBigDecimal", value.getClass()).invoke(null, value);
        }
        return String.valueOf(value);
    }

    private boolean checkedNow() throws ReflectiveOperationException {
        Object value = propertyNow();
        if (value instanceof Character character) return character == 'T';
        if (value instanceof String text) return Boolean.parseBoolean(text);
        return PageMemberBinding.checked(value);
    }

    private static Object checkedAs(Class<?> type, boolean checked) {
        if (type == boolean.class || type == Boolean.class) return checked;
        if (type == char.class || type == Character.class) return checked ? 'T' : 'F';
        if (type == String.class) return String.valueOf(checked);
        return textAs(type, checked ? "1" : "0", null);
    }

    private static Object textAs(Class<?> type, String text, ClassLoader loader) {
        if (type == String.class || type == Object.class) return text;
        if (type == int.class || type == Integer.class) return Integer.valueOf(text);
        if (type == long.class || type == Long.class) return Long.valueOf(text);
        if (type == short.class || type == Short.class) return Short.valueOf(text);
        if (type == byte.class || type == Byte.class) return Byte.valueOf(text);
        if (type == float.class || type == Float.class) return Float.valueOf(text);
        if (type == double.class || type == Double.class) return Double.valueOf(text);
        if (type == boolean.class || type == Boolean.class) return Boolean.valueOf(text);
        if (type == char.class || type == Character.class) return text.charAt(0);
        if (type == BigDecimal.class) return new BigDecimal(text);
        if (type.getName().equals(DECIMAL)) {
            try {
                return converter(loader, "IDL", "getDecimal", BigDecimal.class).invoke(null, new BigDecimal(text));
            } catch (ReflectiveOperationException e) {
                throw new IllegalArgumentException("no conversion of text to " + DECIMAL + ": " + cause(e), e);
            }
        }
        throw new IllegalArgumentException("no conversion of text to " + type.getName());
    }

    private static Method converter(ClassLoader loader, String className, String method, Class<?> parameter)
            throws ReflectiveOperationException {
        return Class.forName("com.varnok.CORBA.jdbc11." + className, true, loader).getMethod(method, parameter);
    }

    private static Throwable cause(Exception e) {
        return e instanceof InvocationTargetException && e.getCause() != null ? e.getCause() : e;
    }
}
