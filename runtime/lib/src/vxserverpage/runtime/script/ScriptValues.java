package vxserverpage.runtime.script;

import org.mozilla.javascript.Context;
import org.mozilla.javascript.ScriptRuntime;
import org.mozilla.javascript.Scriptable;
import org.mozilla.javascript.Undefined;
import org.mozilla.javascript.Wrapper;

/**
 * Values between a page's scripts and the runtime. A script page declares no types, so the
 * runtime keeps what scripts assign as plain Java values (a text, a number, a boolean, or the Java
 * object itself) and hands them back as JavaScript values. Text that comes from outside (an initial
 * value, the page state, a post, a bound field) is read by one rule: "true" and "false" are
 * booleans, a number as JavaScript writes it is a number, anything else stays a text. The rule
 * gives back the very text it read, so a value shows the same after any number of post-backs.
 */
final class ScriptValues {
    /** The largest integer a JavaScript number holds exactly. */
    private static final double EXACT_INTEGERS = 9007199254740992.0;

    private ScriptValues() {
    }

    /** The value a script assigned, as the runtime keeps it. */
    static Object fromScript(Object value) {
        if (value == null || value instanceof Undefined) return null;
        if (value instanceof Wrapper wrapper) return fromScript(wrapper.unwrap());
        if (value instanceof CharSequence text) return text.toString();
        if (value instanceof Character character) return character.toString();
        if (value instanceof Number number && !(value instanceof java.math.BigDecimal)
                && !(value instanceof java.math.BigInteger)) {
            return number(number.doubleValue());
        }
        return value;
    }

    /** A kept value as scripts see it: texts, numbers and booleans as JavaScript values, other objects as Java objects. */
    static Object toScript(Object value, Scriptable scope) {
        if (value == null) return null;
        if (value instanceof String || value instanceof Boolean || value instanceof Scriptable) return value;
        if (value instanceof Character character) return character.toString();
        if (value instanceof Number number && !(value instanceof java.math.BigDecimal)
                && !(value instanceof java.math.BigInteger)) {
            return number;
        }
        Context cx = Context.getCurrentContext();
        return cx.getWrapFactory().wrap(cx, scope, value, null);
    }

    /** The value a text stands for: a boolean, a number, or the text itself. */
    static Object fromText(String text) {
        if (text == null) return null;
        if (text.equals("true")) return Boolean.TRUE;
        if (text.equals("false")) return Boolean.FALSE;
        if (text.isEmpty() || !looksNumeric(text)) return text;
        double number = ScriptRuntime.toNumber(text);
        if (Double.isNaN(number) || !ScriptRuntime.toString(number).equals(text)) return text;
        return number(number);
    }

    /** The text of a kept value as the page shows it; numbers as JavaScript writes them, nothing for null. */
    static String toText(Object value) {
        if (value == null) return "";
        if (value instanceof Number number && !(value instanceof java.math.BigDecimal)
                && !(value instanceof java.math.BigInteger)) {
            return ScriptRuntime.toString(number.doubleValue());
        }
        return Context.toString(value instanceof Scriptable ? value : String.valueOf(value));
    }

    /** Integral numbers as Integer or Long (as a Java page of the same site keeps them), others as Double. */
    private static Number number(double value) {
        if (value == Math.rint(value) && Math.abs(value) <= EXACT_INTEGERS && !(value == 0 && 1 / value < 0)) {
            long integral = (long) value;
            if (integral >= Integer.MIN_VALUE && integral <= Integer.MAX_VALUE) return (int) integral;
            return integral;
        }
        return value;
    }

    private static boolean looksNumeric(String text) {
        char first = text.charAt(0);
        return (first >= '0' && first <= '9') || first == '-' || first == '.';
    }
}
