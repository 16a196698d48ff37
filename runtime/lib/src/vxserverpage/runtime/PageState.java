package vxserverpage.runtime;

import java.util.LinkedHashMap;
import java.util.Map;

/**
 * The state of a page that the browser carries from the page to its post-back (signed by
 * {@link PageStateSigner}): the page's name, its parameters, the page-lifetime variables the
 * browser may see, and each control's value, visibility and enabled state. Nothing the
 * browser may not see goes into it. Its text is the entries one after the other, the key and
 * then the value, each as its length in UTF-16 units, a colon and the text itself: nothing
 * needs escaping, and reading it back is a walk along the text.
 */
public final class PageState {
    private static final String PAGE = "page";
    private static final String PARAMETER = "p.";
    private static final String VARIABLE = "v.";
    private static final String CONTROL_VALUE = "c.";
    private static final String CONTROL_FLAGS = "f.";

    private final Map<String, String> entries = new LinkedHashMap<>();

    public PageState(String pageName) {
        entries.put(PAGE, pageName == null ? "" : pageName);
    }

    private PageState() {
    }

    public String pageName() {
        return entries.getOrDefault(PAGE, "");
    }

    public void putParameter(String name, String value) {
        entries.put(PARAMETER + name, value);
    }

    /** The parameter's value, or null when the state has none. */
    public String parameter(String name) {
        return entries.get(PARAMETER + name);
    }

    public void putVariable(String name, String valueText) {
        entries.put(VARIABLE + name, valueText);
    }

    /** The variable's value as text, or null when the state has none. */
    public String variable(String name) {
        return entries.get(VARIABLE + name);
    }

    /** A control's value as text (null: its value does not travel) and its flags. */
    public void putControl(String name, String valueText, boolean visible, boolean enabled) {
        if (valueText != null) entries.put(CONTROL_VALUE + name, valueText);
        entries.put(CONTROL_FLAGS + name, (visible ? "v" : "") + (enabled ? "e" : ""));
    }

    /** The control's value as text, or null when the state has none. */
    public String controlValue(String name) {
        return entries.get(CONTROL_VALUE + name);
    }

    /** Whether the control was visible; true when the state does not say. */
    public boolean controlVisible(String name) {
        String flags = entries.get(CONTROL_FLAGS + name);
        return flags == null || flags.contains("v");
    }

    /** Whether the control was enabled; true when the state does not say. */
    public boolean controlEnabled(String name) {
        String flags = entries.get(CONTROL_FLAGS + name);
        return flags == null || flags.contains("e");
    }

    public String encode() {
        StringBuilder out = new StringBuilder(64 * entries.size());
        for (Map.Entry<String, String> entry : entries.entrySet()) {
            appendField(out, entry.getKey());
            appendField(out, entry.getValue());
        }
        return out.toString();
    }

    private static void appendField(StringBuilder out, String text) {
        out.append(text.length()).append(':').append(text);
    }

    /**
     * The state of a text that {@link #encode()} made.
     *
     * @throws PageStateException when the text is not one
     */
    public static PageState decode(String text) throws PageStateException {
        PageState state = new PageState();
        int[] at = {0};
        while (at[0] < text.length()) {
            String key = readField(text, at);
            state.entries.put(key, readField(text, at));
        }
        if (!state.entries.containsKey(PAGE)) throw new PageStateException("the page state names no page");
        return state;
    }

    /** The field that starts at {@code at[0]}; {@code at[0]} moves past it. */
    private static String readField(String text, int[] at) throws PageStateException {
        int colon = text.indexOf(':', at[0]);
        if (colon <= at[0] || colon - at[0] > 9) throw new PageStateException("a field of the page state has no length");
        int length = 0;
        for (int i = at[0]; i < colon; ++i) {
            char digit = text.charAt(i);
            if (digit < '0' || digit > '9') throw new PageStateException("a field of the page state has no length");
            length = length * 10 + (digit - '0');
        }
        int end = colon + 1 + length;
        if (end > text.length()) throw new PageStateException("a field of the page state is cut short");
        at[0] = end;
        return text.substring(colon + 1, end);
    }
}
