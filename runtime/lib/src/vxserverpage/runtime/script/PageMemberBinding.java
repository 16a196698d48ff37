package vxserverpage.runtime.script;

import java.util.Set;
import vxserverpage.runtime.ControlBinding;
import vxserverpage.runtime.VXCheckBoxClass;
import vxserverpage.runtime.VXControlClass;

/**
 * A control bound to one of the page's own names ({@code SetBinding("<Page Variable>", "quantity")}):
 * a parameter or variable of the page, or for {@code <Session Variable>} without such a variable a
 * value of the user's session. A field shows the value as text and gives back its text read as a
 * number or boolean when it is one; a checkbox is checked by true, a number other than 0, "T" or
 * "true", and gives back a value of the kind the name held (1 or 0, "T" or "F", "true" or "false",
 * true or false), as the JSP page's conversions do for the declared types.
 */
final class PageMemberBinding implements ControlBinding {
    static final Set<String> KINDS = Set.of("<Page Parameter>", "<Page Variable>", "<Session Variable>");

    private final ScriptServerPage page;
    private final boolean sessionValue;
    private final String name;

    PageMemberBinding(ScriptServerPage page, String kind, String name) {
        this.page = page;
        this.sessionValue = kind.equals("<Session Variable>");
        this.name = name;
    }

    @Override
    public void read(VXControlClass control) {
        Object value;
        if (page.hasMember(name)) {
            value = page.memberValue(name);
        } else if (sessionValue) {
            value = page.getServerEventModel().sessionValue(name);
        } else {
            page.ReportError("getBindValue() to variable " + name, "No such variable",
                    "The page has no parameter or variable " + name + ".");
            return;
        }
        control.setControlValue(control instanceof VXCheckBoxClass ? (Object) checked(value) : ScriptValues.toText(value));
    }

    @Override
    public void write(VXControlClass control) {
        boolean member = page.hasMember(name);
        Object current = member ? page.memberValue(name) : sessionValue ? page.getServerEventModel().sessionValue(name) : null;
        Object value = control.getControlValue() instanceof Boolean checked
                ? shapedLike(current, checked)
                : ScriptValues.fromText(String.valueOf(control.getControlValue()));
        if (member) {
            page.setMemberValue(name, value);
        } else if (sessionValue) {
            page.getServerEventModel().keepInSession(name, value, "variable " + name);
        } else {
            page.ReportError("setBindValue() to variable " + name, "No such variable",
                    "The page has no parameter or variable " + name + ".");
        }
    }

    /** Whether a value checks a checkbox. */
    static boolean checked(Object value) {
        if (value instanceof Boolean flag) return flag;
        if (value instanceof Number number) return number.doubleValue() != 0;
        if (value instanceof String text) return text.equals("T") || text.equalsIgnoreCase("true");
        return false;
    }

    /** A checkbox's state as a value of the kind the bound name holds. */
    private static Object shapedLike(Object current, boolean checked) {
        if (current instanceof Number) return checked ? 1 : 0;
        if (current instanceof String text) return text.length() == 1 ? (checked ? "T" : "F") : String.valueOf(checked);
        return checked;
    }
}
